// A static file server for the page on 127.0.0.1 (the page is plain files: no headers beyond the
// types). Used by scripts/run-web.sh and by the browser tests. Like any web host it sends the files
// gzip-compressed to a browser that takes that, so what the browser counts is what a visit costs.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

// Every answer's body bytes as sent, in order (what the tests count a visit by): url and bytes.
// A file the browser already has (If-None-Match with its tag) is answered 304 without a body.
// Compressed bodies by file, made once per version of the file.
const compressed = new Map();
function gzipped(file, body) {
    const stamp = fs.statSync(file).mtimeMs + ':' + body.length;
    const kept = compressed.get(file);
    if (kept && kept.stamp === stamp) return kept.body;
    const made = zlib.gzipSync(body, {level: 9});
    compressed.set(file, {stamp, body: made});
    return made;
}

const kTypes = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.cjs': 'text/javascript',
    '.css': 'text/css', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml',
    '.png': 'image/png',
};

// Serves `root` on the given port (0: one the kernel picks); resolves to the server once it listens.
function serve(root, port) {
    const sent = [];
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
            const stat = fs.statSync(file);
            const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
            const headers = {
                'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                'Cache-Control': 'no-cache',
                'ETag': tag,
            };
            if (request.headers['if-none-match'] === tag) {
                sent.push({url: request.url, bytes: 0});
                response.writeHead(304, headers).end();
                return;
            }
            if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
                body = gzipped(file, body);
                headers['Content-Encoding'] = 'gzip';
            }
            sent.push({url: request.url, bytes: body.length});
            response.writeHead(200, headers);
            response.end(body);
        });
    });
    server.sent = sent;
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
