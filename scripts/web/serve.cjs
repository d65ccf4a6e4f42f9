// A static file server for the page on 127.0.0.1 (the page is plain files: no headers beyond the
// types). Used by scripts/run-web.sh and by the browser tests.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.cjs': 'text/javascript',
    '.css': 'text/css', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
    '.png': 'image/png',
};

// Serves `root` on the given port (0: one the kernel picks); resolves to the server once it listens.
function serve(root, port) {
    const server = http.createServer((request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        const relative = path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, '');
        let file = path.join(root, relative);
        if (!file.startsWith(root)) {
            response.writeHead(403).end();
            return;
        }
        if (fs.existsSync(file) && fs.statSync(file).isDirectory()) {
            file = path.join(file, 'index.html');
        }
        fs.readFile(file, (error, body) => {
            if (error) {
                response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
                return;
            }
            response.writeHead(200, {
                'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-cache',
            });
            response.end(body);
        });
    });
    return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => resolve(server));
    });
}

module.exports = {serve};

if (require.main === module) {
    const root = path.resolve(process.argv[2] || 'build/web');
    const port = Number(process.argv[3] || 8080);
    serve(root, port).then((server) => {
        console.log(`Avatar Maker in the browser: http://127.0.0.1:${server.address().port}/`);
    }, (error) => {
        console.error(`Cannot serve ${root}: ${error.message}`);
        process.exit(1);
    });
}
