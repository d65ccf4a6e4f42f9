// The browser build's tests, in Debian's headless Chromium driven by puppeteer-core: the app's UI
// scripts run inside the page with the native pass lines and their screenshots compared with the
// native headless ones; saves that survive a reload; the export's PNG against the native export;
// avatar links opened from the page's address.
// Every run of the page gets a fresh browser context (its own storage); the native program runs in
// a temporary folder. Usage: node browser-tests.cjs REPO [TEST ...]; TEST "bench" also measures the
// first frame and the frame time of a grid drag in the page.
'use strict';
const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const repo = path.resolve(process.argv[2] || '.');
const only = process.argv.slice(3);
const nodeModules = process.env.AM_NODE_MODULES || path.join(repo, 'build/web-tests/node_modules');
const puppeteer = require(path.join(nodeModules, 'puppeteer-core'));
const {PNG} = require(path.join(nodeModules, 'pngjs'));
const {serve} = require('./serve.cjs');

const kNative = path.join(repo, 'build/release/app/avatar-maker');
const kScripts = ['editor', 'slots', 'unlock', 'consent', 'shortcuts'];
// A screenshot counts as the same when at most this share of its pixels differ by more than the fuzz.
const kFuzz = 2;
const kAllowedShare = 0.001;
// Differences known between the page's screenshots and the native ones: at most `pixels` more
// pixels may differ where a screenshot shows what `why` names (shown with the result).
const kKnownDifferences = []; // none: every screenshot matches within the fuzz
const kTimeoutMs = 300000;
// The most a first visit may transfer (compressed, as the test server sends it) up to the first
// frame, and until the first screen's part pictures are in, without the CJK faces.
const kFirstLoadBytes = 8 * 1000 * 1000;

// ---------------------------------------------------------------------------------------------
// The app tests as app/CMakeLists.txt declares them: name, status, expected output, file, args.

function tokens(text) {
    const out = [];
    const pattern = /"((?:[^"\\]|\\.)*)"|(\S+)/g;
    for (let m; (m = pattern.exec(text));) {
        out.push(m[1] !== undefined ? m[1].replace(/\\"/g, '"') : m[2]);
    }
    return out;
}

function appTest(name) {
    const text = fs.readFileSync(path.join(repo, 'app/CMakeLists.txt'), 'utf8');
    const start = text.indexOf(`am_app_test(${name} `);
    if (start < 0) {
        throw new Error(`app/CMakeLists.txt declares no app test ${name}`);
    }
    let depth = 0, end = start, quoted = false;
    for (; end < text.length; end++) {
        const c = text[end];
        if (c === '"' && text[end - 1] !== '\\') quoted = !quoted;
        if (quoted) continue;
        if (c === '(') depth++;
        if (c === ')' && --depth === 0) break;
    }
    const words = tokens(text.slice(start + 'am_app_test('.length, end));
    const test = {name, status: Number(words[1]), output: words[2], file: null, firstLaunch: false, args: []};
    for (let i = 3; i < words.length; i++) {
        if (words[i] === 'FILE') test.file = words[++i];
        else if (words[i] === 'FIRST_LAUNCH') test.firstLaunch = true;
        else if (words[i] === 'ARGS') { test.args = words.slice(i + 1); break; }
    }
    return test;
}

const kPreferences = '{ "NPA": 0, "Under16": 1 }\n';

// ---------------------------------------------------------------------------------------------
// The native program and the page.

function runNative(args, firstLaunch, dataFiles = {}) {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'am-native-'));
    fs.mkdirSync(path.join(work, 'data'));
    if (!firstLaunch) {
        fs.writeFileSync(path.join(work, 'data/preferences.json'), kPreferences);
    }
    for (const [name, bytes] of Object.entries(dataFiles)) {
        fs.writeFileSync(path.join(work, 'data', name), bytes);
    }
    const run = childProcess.spawnSync(kNative, [...args, '--data-dir', path.join(work, 'data')], {
        cwd: work, encoding: 'utf8', timeout: kTimeoutMs,
        env: {...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy'},
    });
    const files = {};
    for (const name of fs.readdirSync(work)) {
        if (name.endsWith('.png')) files[name] = fs.readFileSync(path.join(work, name));
    }
    const avatars = {};
    for (const name of fs.readdirSync(path.join(work, 'data'))) {
        if (name.endsWith('.avatar')) avatars[name] = fs.readFileSync(path.join(work, 'data', name));
    }
    fs.rmSync(work, {recursive: true, force: true});
    return {status: run.status, output: (run.stdout || '') + (run.stderr || ''), files, avatars};
}

// The page reaches nothing but the test server: the app's network probe would fetch outside
// addresses. (The browser also sends everything else to a proxy that does not exist; see main.)
async function keepToLoopback(page) {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        const host = new URL(request.url()).hostname;
        if (host === '127.0.0.1' || request.url().startsWith('data:') || request.url().startsWith('blob:')) {
            request.continue();
        } else {
            request.abort('addressunreachable');
        }
    });
}

class Page {
    constructor(browser, address) {
        this.browser = browser;
        this.address = address;
    }

    // `fragment`: the page's address ends in it (#...).
    async open(context, fragment = '') {
        this.context = context || (await this.browser.createBrowserContext());
        this.page = await this.context.newPage();
        this.page.setDefaultTimeout(kTimeoutMs);
        this.errors = [];
        this.page.on('pageerror', (error) => this.errors.push(String(error)));
        await keepToLoopback(this.page);
        await this.page.goto(`${this.address}?test${fragment}`);
        await this.page.evaluate(() => window.amReady);
        return this;
    }

    async reload() {
        await this.page.reload();
        await this.page.evaluate(() => window.amReady);
    }

    // Runs the app once with `args` in /work (its data in /work/data unless `dataDir` says otherwise);
    // gives its status, what it printed and the PNG files it left in /work.
    async run(args, {firstLaunch = false, dataDir = '/work/data'} = {}) {
        return this.page.evaluate(async ({args, firstLaunch, dataDir, preferences}) => {
            const FS = Module.FS;
            FS.mkdirTree('/work');
            FS.mkdirTree(dataDir);
            if (!firstLaunch && !FS.analyzePath(dataDir + '/preferences.json').exists) {
                FS.writeFile(dataDir + '/preferences.json', preferences);
            }
            FS.chdir('/work');
            const from = window.amLines.length;
            const status = window.amStart([...args, '--data-dir', dataDir]);
            const files = {};
            for (const name of FS.readdir('/work')) {
                if (name.endsWith('.png')) {
                    let text = '';
                    const bytes = FS.readFile('/work/' + name);
                    for (let i = 0; i < bytes.length; i += 0x8000) {
                        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
                    }
                    files[name] = btoa(text);
                }
            }
            return {status, output: window.amLines.slice(from).join('\n'), files};
        }, {args, firstLaunch, dataDir, preferences: kPreferences}).then((result) => {
            for (const name of Object.keys(result.files)) {
                result.files[name] = Buffer.from(result.files[name], 'base64');
            }
            return result;
        });
    }

    // Waits until the page has copied its files to the browser's storage.
    async persisted() {
        await this.page.evaluate(() => new Promise((resolve) => {
            Module.amPersist();
            const check = () => (window.amStorage.syncing ? setTimeout(check, 20) : resolve());
            check();
        }));
    }

    async readFile(file) {
        const text = await this.page.evaluate((file) => {
            const FS = Module.FS;
            if (!FS.analyzePath(file).exists) return null;
            let out = '';
            const bytes = FS.readFile(file);
            for (let i = 0; i < bytes.length; i += 0x8000) {
                out += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            }
            return btoa(out);
        }, file);
        return text === null ? null : Buffer.from(text, 'base64');
    }

    async listFiles(folder) {
        return this.page.evaluate((folder) => {
            const FS = Module.FS;
            return FS.analyzePath(folder).exists ? FS.readdir(folder).filter((n) => n[0] !== '.') : [];
        }, folder);
    }

    async close() {
        await this.context.close();
    }
}

// ---------------------------------------------------------------------------------------------
// Checks.

function compareShots(native, web) {
    const a = PNG.sync.read(native), b = PNG.sync.read(web);
    if (a.width !== b.width || a.height !== b.height) {
        return {differing: a.width * a.height, total: a.width * a.height, max: 255, size: true};
    }
    let differing = 0, max = 0;
    for (let i = 0; i < a.data.length; i += 4) {
        let worst = 0;
        for (let c = 0; c < 4; c++) worst = Math.max(worst, Math.abs(a.data[i + c] - b.data[i + c]));
        max = Math.max(max, worst);
        if (worst > kFuzz) differing++;
    }
    return {differing, total: a.width * a.height, max, size: false};
}

function firstDifference(a, b) {
    const n = Math.min(a.length, b.length);
    for (let i = 0; i < n; i++) if (a[i] !== b[i]) return i;
    return a.length === b.length ? -1 : n;
}

const results = [];
function record(name, ok, detail) {
    results.push({name, ok});
    console.log(`${ok ? 'PASS' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

async function scriptTest(browser, address, name) {
    const test = appTest(name);
    const webArgs = test.args.map((a) => a.replace('${SCRIPTS}', '/tests'));
    const nativeArgs = test.args.map((a) => a.replace('${SCRIPTS}', path.join(repo, 'app/tests')));
    const page = await new Page(browser, address).open();
    const web = await page.run(webArgs, {firstLaunch: test.firstLaunch});
    await page.close();
    const passLine = web.status === test.status && web.output.includes(test.output);
    record(`${name} script in the page`, passLine,
        passLine ? test.output : `status ${web.status}, expected ${test.status} and "${test.output}"\n` +
            web.output.split('\n').filter((l) => /rror|fail/i.test(l)).slice(0, 20).join('\n'));
    const native = runNative(nativeArgs, test.firstLaunch);
    // The page logs no error the native run does not (a missing font, ICU data, a file it cannot write).
    const errors = (output) => output.split('\n').filter((l) => l.includes('[error]'))
        .map((l) => l.replace(/\/tests\/|\S*app\/tests\//g, ''));
    const nativeErrors = new Set(errors(native.output));
    const extra = errors(web.output).filter((l) => !nativeErrors.has(l));
    record(`${name}: the page logs no error beyond the native run's`, extra.length === 0, extra.join('\n'));
    for (const shot of Object.keys(native.files).sort()) {
        if (!web.files[shot]) {
            record(`${name}: ${shot}`, false, 'not written in the page');
            continue;
        }
        const d = compareShots(native.files[shot], web.files[shot]);
        const allowed = kAllowedShare * d.total;
        const known = d.size ? null : kKnownDifferences.find((k) => d.differing <= allowed + k.pixels);
        const share = d.differing / d.total;
        const detail = `${d.differing} of ${d.total} pixels differ by more than ${kFuzz} (largest ${d.max})` +
            (known && d.differing > allowed ? ` - known: ${known.why}` : '');
        const same = share <= kAllowedShare || Boolean(known);
        if (!same) {
            // Both kept for a look: build/web-tests/differs-SHOT-native.png and -page.png.
            const base = path.join(repo, 'build/web-tests', `differs-${shot.replace(/\.png$/, '')}`);
            fs.writeFileSync(`${base}-native.png`, native.files[shot]);
            fs.writeFileSync(`${base}-page.png`, web.files[shot]);
        }
        record(`${name}: ${shot} against the native one`, same, detail);
    }
}

async function exportTest(browser, address) {
    for (const args of [['export', '--out', 'avatar.png'],
                        ['export', '--out', 'batch.png', '--random', '--seed', '7', '--count', '3']]) {
        const page = await new Page(browser, address).open();
        const web = await page.run(args);
        await page.close();
        const native = runNative(args, false);
        const names = Object.keys(native.files).sort();
        if (web.status !== 0 || names.length === 0) {
            record(`${args.join(' ')} in the page`, false, `status ${web.status}\n${web.output}`);
            continue;
        }
        for (const name of names) {
            const same = web.files[name] && Buffer.compare(web.files[name], native.files[name]) === 0;
            record(`${args.join(' ')}: ${name} equals the native export byte for byte`, Boolean(same),
                same ? `${native.files[name].length} bytes` :
                    web.files[name] ? `first difference at byte ${firstDifference(web.files[name], native.files[name])}` :
                        'not written in the page');
        }
    }
}

// Saves to slots (the slots script), reloads the page and finds the same avatar files on the
// browser's storage; slot 1 then loads back: its export in the page equals the native export of the
// file as it was saved.
async function reloadTest(browser, address) {
    const test = appTest('slots');
    const args = test.args.map((a) => a.replace('${SCRIPTS}', '/tests'));
    const dataDir = '/data/avatar-maker';
    const page = await new Page(browser, address).open();
    const saved = await page.run(args, {dataDir, firstLaunch: test.firstLaunch});
    const names = (await page.listFiles(dataDir)).filter((n) => n.endsWith('.avatar')).sort();
    const before = {};
    for (const name of names) before[name] = await page.readFile(`${dataDir}/${name}`);
    await page.persisted();
    await page.reload();
    let ok = saved.status === 0 && names.length > 0;
    if (saved.status !== 0) console.log(saved.output.split('\n').filter((l) => /\[error\]/.test(l)).join('\n'));
    let detail = `status ${saved.status}, saved ${names.join(', ') || 'nothing'}`;
    for (const name of names) {
        const after = await page.readFile(`${dataDir}/${name}`);
        const same = after && Buffer.compare(after, before[name]) === 0;
        ok = ok && Boolean(same);
        if (!same) detail += `; ${name} ${after ? 'differs' : 'is gone'} after the reload`;
    }
    record('saves survive a reload (avatar files byte-identical)', ok, detail);
    const exportArgs = ['export', '--out', 'slot.png', '--slot', 'slot1'];
    const web = await page.run(exportArgs, {dataDir});
    await page.close();
    const native = runNative(exportArgs, false, before);
    const same = web.files['slot.png'] && native.files['slot.png'] &&
        Buffer.compare(web.files['slot.png'], native.files['slot.png']) === 0;
    record('slot 1 loads back after the reload (its export equals the native one)', Boolean(same),
        web.status === 0 ? `${(web.files['slot.png'] || []).length} bytes` : web.output);
}

// The app as a person meets it: the page without ?test at a phone's size and pixel ratio. The canvas
// has the viewport's size in device pixels, follows a rotation, and a second tab on the same data
// says it keeps no changes. Also measures (a benchmark, not a check): the first frame after the
// load, and the module's frame time while the part grid is dragged.
async function windowTest(browser, address, bench) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await keepToLoopback(tab);
    await tab.setViewport({width: 400, height: 720, deviceScaleFactor: 2});
    await tab.goto(address.replace('index.html', 'index.html?language=en'));
    await tab.waitForFunction(() => window.amFrames && window.amFrames.first !== null, {timeout: kTimeoutMs});
    const first = await tab.evaluate(() => window.amFrames.first);
    const size = () => tab.evaluate(() => [document.getElementById('canvas').width,
                                           document.getElementById('canvas').height]);
    const portrait = await size();
    record('the canvas has the viewport in device pixels', portrait[0] === 800 && portrait[1] === 1440,
        portrait.join('x'));
    await tab.setViewport({width: 720, height: 400, deviceScaleFactor: 2});
    await tab.waitForFunction(() => document.getElementById('canvas').width === 1440, {timeout: 10000})
        .catch(() => {});
    const landscape = await size();
    const resized = await tab.evaluate(() => window.amLines.some((l) => l.includes('Screen size changed to 1440x800')));
    record('a rotation reaches the app', landscape[0] === 1440 && landscape[1] === 800 && resized,
        `${landscape.join('x')}${resized ? ', the app took the new size' : ', the app was not told'}`);
    await tab.setViewport({width: 400, height: 720, deviceScaleFactor: 2});
    await new Promise((resolve) => setTimeout(resolve, 500));

    const second = await context.newPage();
    await keepToLoopback(second);
    await second.goto(address);
    await second.waitForFunction(() => !document.getElementById('notice').hidden, {timeout: 20000}).catch(() => {});
    const notice = await second.evaluate(() => document.getElementById('notice').hidden ? '' :
        document.getElementById('notice').textContent);
    record('a second tab on the same data says so and keeps no changes', /another tab/.test(notice), notice);
    // The first tab hidden behind the second: the app's pause path, and back.
    await second.bringToFront();
    await tab.waitForFunction(() => window.amLines.some((l) => l.includes('App paused')), {timeout: 5000}).catch(() => {});
    const hidden = await tab.evaluate(() => [document.visibilityState, window.amLines.some((l) => l.includes('App paused'))]);
    await tab.bringToFront();
    await tab.waitForFunction(() => window.amLines.some((l) => l.includes('App resumed')), {timeout: 5000}).catch(() => {});
    const shown = await tab.evaluate(() => window.amLines.some((l) => l.includes('App resumed')));
    record('a hidden page pauses the app and a shown one resumes it', hidden[1] && shown,
        `page ${hidden[0]} behind another tab: ${hidden[1] ? 'paused' : 'not paused'}; ${shown ? 'resumed' : 'not resumed'}`);
    await second.close();

    if (bench) {
        // The consent panel covers the grid on a first start: "No, thanks" (CSS pixels), then a drag.
        await tab.mouse.click(200, 561);
        await new Promise((resolve) => setTimeout(resolve, 500));
        await tab.screenshot({path: path.join(repo, 'build/web-tests/bench-before-drag.png')});
        const from = await tab.evaluate(() => window.amFrames.times.length);
        for (let round = 0; round < 4; round++) {
            await tab.mouse.move(200, 665);
            await tab.mouse.down();
            for (let step = 1; step <= 30; step++) {
                await tab.mouse.move(200, 665 - step * 5);
                await new Promise((resolve) => setTimeout(resolve, 16));
            }
            if (round === 0) await tab.screenshot({path: path.join(repo, 'build/web-tests/bench-dragged.png')});
            for (let step = 1; step <= 30; step++) {
                await tab.mouse.move(200, 515 + step * 5);
                await new Promise((resolve) => setTimeout(resolve, 16));
            }
            await tab.mouse.up();
        }
        const times = (await tab.evaluate((from) => window.amFrames.times.slice(from), from)).sort((x, y) => x - y);
        const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
        const mean = times.reduce((sum, t) => sum + t, 0) / Math.max(times.length, 1);
        console.log(`bench: first frame ${first.toFixed(0)} ms after the page's start (800x1440 canvas); ` +
            `${times.length} frames while dragging the grid: mean ${mean.toFixed(2)} ms, median ` +
            `${at(0.5).toFixed(2)} ms, 95th percentile ${at(0.95).toFixed(2)} ms in the module`);
    }
    await context.close();
}

// The gallery save in the page as a person makes it: the first start's avatar (seed 1), the consent
// panel answered, the save button tapped; the browser downloads the PNG, which must equal the native
// export of the same avatar byte for byte.
async function downloadTest(browser, address) {
    const context = await browser.createBrowserContext();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'am-downloads-'));
    const tab = await context.newPage();
    await keepToLoopback(tab);
    const session = await tab.createCDPSession();
    await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder,
        browserContextId: context.id});
    await tab.setViewport({width: 400, height: 720, deviceScaleFactor: 2});
    await tab.goto(address.replace('index.html', 'index.html?language=en&args=--seed%201'));
    await tab.waitForFunction(() => window.amFrames && window.amFrames.first !== null, {timeout: kTimeoutMs});
    await new Promise((resolve) => setTimeout(resolve, 300));
    await tab.mouse.click(200, 561); // "No, thanks" on the consent panel
    await new Promise((resolve) => setTimeout(resolve, 500));
    await tab.mouse.click(368, 84); // the gallery save, top right
    let files = [];
    for (let i = 0; i < 100 && files.length === 0; i++) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        files = fs.readdirSync(folder).filter((name) => name.endsWith('.png'));
    }
    const lines = await tab.evaluate(() => window.amLines.filter((l) => /allery|xport/.test(l)).join('\n'));
    await context.close();
    const native = runNative(['export', '--out', 'avatar.png', '--seed', '1'], false);
    const downloaded = files.length ? fs.readFileSync(path.join(folder, files[0])) : null;
    fs.rmSync(folder, {recursive: true, force: true});
    const same = downloaded && native.files['avatar.png'] && Buffer.compare(downloaded, native.files['avatar.png']) === 0;
    record('the gallery save downloads the PNG of the native export', Boolean(same),
        downloaded ? `${files[0]}, ${downloaded.length} bytes${same ? '' : ', differs from the native ' +
            (native.files['avatar.png'] || []).length}` : `nothing downloaded\n${lines}`);
}

// A second visit starts without the network: the first visit's service worker keeps the page's
// files and the part pictures shown, the server is then stopped, and the reloaded page still reaches
// its first frame and has every picture of its first screen. (No request
// interception here, which would keep the service worker out; the browser's dead proxy still keeps the
// page from any address but loopback.)
async function offlineTest(browser, root) {
    const server = await serve(root, 0);
    const sockets = new Set();
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    const address = `http://127.0.0.1:${server.address().port}/index.html?language=en`;
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    let detail = '';
    let ok = false;
    try {
        await tab.goto(address);
        await tab.waitForFunction(() => window.amFrames && window.amFrames.first !== null, {timeout: kTimeoutMs});
        // Installed and activated: every file of the page is in the cache.
        await tab.evaluate(() => navigator.serviceWorker.ready);
        // Also every part picture the first screen fetched, kept as seen (or handed to the worker).
        await tab.waitForNetworkIdle({idleTime: 500, timeout: 30000});
        await tab.waitForFunction(async () => {
            const cache = await caches.open('avatar-maker-v1');
            const kept = new Set((await cache.keys()).map((request) => request.url));
            const seen = performance.getEntriesByType('resource').map((entry) => entry.name)
                .filter((url) => url.includes('/resources/'));
            return kept.has(new URL('avatar-maker.data', location.href).href) && seen.length > 0 &&
                seen.every((url) => kept.has(url));
        }, {timeout: 60000, polling: 200});
        server.close();
        for (const socket of sockets) socket.destroy();
        await tab.reload();
        await tab.waitForFunction(() => window.amFrames && window.amFrames.first !== null, {timeout: 60000});
        await tab.waitForNetworkIdle({idleTime: 500, timeout: 30000});
        await sleep(500);
        const missing = await tab.evaluate(() => window.amLines.filter((l) => l.includes('cannot fetch resource')));
        ok = missing.length === 0;
        detail = 'the reloaded page reached its first frame with the server stopped' +
            (missing.length ? `, but without its pictures:\n${missing.slice(0, 5).join('\n')}` : ', its part pictures too');
    } catch (error) {
        detail = String(error).split('\n')[0];
    }
    server.close();
    await context.close();
    record('a second visit starts offline (the service worker)', ok, detail);
}

// What a first visit costs: the bytes the test server sends (compressed, as a web host sends them)
// from the page's address up to the first frame, then until the first screen's part pictures have
// come, the service worker has kept the page and the server has been quiet for a second. Both must
// stay within kFirstLoadBytes; the pictures come one file each from resources/, and the page logs no
// error.
async function firstLoadTest(browser, address, server) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await keepToLoopback(tab);
    await tab.setViewport({width: 400, height: 720, deviceScaleFactor: 2});
    const from = server.sent.length;
    await tab.goto(address.replace('index.html', 'index.html?language=en'));
    await tab.waitForFunction(() => window.amFrames && window.amFrames.first !== null, {timeout: kTimeoutMs});
    const atFirstFrame = server.sent.slice(from);
    for (let quiet = 0, count = -1; quiet < 10; count = server.sent.length) {
        await new Promise((resolve) => setTimeout(resolve, 100));
        quiet = server.sent.length === count ? quiet + 1 : 0;
    }
    const all = server.sent.slice(from);
    const errors = await tab.evaluate(() => window.amLines.filter((l) => l.includes('[error]')));
    await context.close();
    const sum = (list) => list.reduce((total, t) => total + t.bytes, 0);
    const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';
    const pictures = all.filter((t) => t.url.includes('/resources/'));
    const files = atFirstFrame.filter((t) => !t.url.includes('/resources/') && t.bytes > 1000)
        .map((t) => `${path.basename(t.url).replace(/\?.*/, '')} ${mb(t.bytes)}`);
    record('a first visit transfers at most 8 MB up to the first frame', sum(atFirstFrame) <= kFirstLoadBytes,
        `${mb(sum(atFirstFrame))} in ${atFirstFrame.length} answers (${files.join(', ')})`);
    record('the first screen\'s part pictures come one by one and the whole first visit stays within 8 MB',
        sum(all) <= kFirstLoadBytes && pictures.length > 0 && errors.length === 0,
        `${mb(sum(all))} in ${all.length} answers, ${pictures.length} of them part pictures (${mb(sum(pictures))})` +
            (errors.length ? `\n${errors.join('\n')}` : ''));
}

// A part picture that cannot be had (a missing file, the network gone) is logged naming the file and
// left out; the app goes on drawing frames and stops nowhere.
async function missingPictureTest(browser, address) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    const errors = [];
    tab.on('pageerror', (error) => errors.push(String(error)));
    // No service worker (as in a private window of some browsers), which would fetch the pictures
    // out of this page's sight.
    await tab.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'serviceWorker', {get: () => undefined}));
    await tab.setRequestInterception(true);
    const refused = {missing: null, offline: null};
    tab.on('request', (request) => {
        const url = new URL(request.url());
        if (url.hostname !== '127.0.0.1') {
            request.abort('addressunreachable');
        } else if (url.pathname.includes('/resources/p/') && !refused.missing) {
            refused.missing = url.pathname.replace(/.*\/resources\//, '');
            request.respond({status: 404, contentType: 'text/plain', body: 'not found'});
        } else if (url.pathname.includes('/resources/p/') && !refused.offline) {
            refused.offline = url.pathname.replace(/.*\/resources\//, '');
            request.abort('internetdisconnected');
        } else {
            request.continue();
        }
    });
    await tab.setViewport({width: 400, height: 720, deviceScaleFactor: 2});
    await tab.goto(address.replace('index.html', 'index.html?language=en'));
    await tab.waitForFunction(() => window.amFrames && window.amFrames.first !== null, {timeout: kTimeoutMs});
    const logged = (file) => tab.waitForFunction((file) => window.amLines.find((l) =>
        l.includes('[error]') && l.includes('cannot fetch resource ' + file)), {timeout: 60000}, file)
        .then((handle) => handle.jsonValue()).catch(() => null);
    const missing = refused.missing ? await logged(refused.missing) : null;
    const offline = refused.offline ? await logged(refused.offline) : null;
    const told = await tab.evaluate(() => window.amLines.filter((l) => /resource/.test(l)).slice(-8).join('\n'));
    // Still running: the consent panel answered, more frames drawn, no stop notice.
    const before = await tab.evaluate(() => window.amFrames.times.length);
    await tab.mouse.click(200, 561);
    await new Promise((resolve) => setTimeout(resolve, 500));
    const after = await tab.evaluate(() => [window.amFrames.times.length, document.getElementById('notice').hidden]);
    await context.close();
    record('a part picture that answers 404 is logged naming it and left out',
        Boolean(missing) && missing.includes('HTTP status 404'), missing || `nothing logged for ${refused.missing}:\n${told}`);
    record('a part picture the network cannot bring is logged naming it and left out', Boolean(offline),
        offline || `nothing logged for ${refused.offline}:\n${told}`);
    record('the app goes on after pictures it could not fetch', after[0] > before && after[1] && errors.length === 0,
        `${after[0] - before} frames after them${after[1] ? '' : ', the page shows a stop notice'}` +
            (errors.length ? `; ${errors.join('; ')}` : ''));
}

// Downloads through the browser's fetch (FetchWebClient): the offline banners' configuration from the
// test server, an address it does not have, fails with the answer's status, as the desktop's does.
async function fetchTest(browser, address) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    await keepToLoopback(tab);
    const config = address.replace('index.html', 'nothing.json');
    await tab.goto(address.replace('index.html', 'index.html?language=en&args=' +
        encodeURIComponent('--banner-config ' + config)));
    const expected = `Download of ${config}`;
    const line = await tab.waitForFunction((expected) => window.amLines.find((l) => l.includes(expected)),
        {timeout: 20000}, expected).then((handle) => handle.jsonValue()).catch(() => null);
    await context.close();
    record('a download through the browser\'s fetch fails with the answer\'s status',
        Boolean(line) && line.includes('failed: HTTP status 404'), line || 'no download was logged');
}

// ---------------------------------------------------------------------------------------------
// Avatar links in the page: the page's address hands its link to the editor, at the start and on a
// hashchange, and loses it once taken; links copied in the page are made on the page's address.

// The link a run copied (its log line) and the avatar file text its fragment holds.
function copiedLink(output) {
    const line = output.split('\n').find((l) => l.includes('Avatar link: '));
    return line ? line.slice(line.indexOf('Avatar link: ') + 'Avatar link: '.length).trim() : null;
}

function linkText(link) {
    const packed = link.slice(link.indexOf('#avatar=1.') + '#avatar=1.'.length);
    return require('zlib').inflateSync(Buffer.from(packed, 'base64url')).toString('utf8');
}

// The page's address after a run: what its fragment and query are now.
function addressOf(page) {
    return page.page.evaluate(() => ({hash: location.hash, search: location.search}));
}

// A copy in the native program and one in the page, opened in the page from its address: the
// saved avatar and its export equal the original byte for byte; Cancel at the question and a damaged
// link change nothing. Each run takes the address's link and clears it.
async function linkTest(browser, address) {
    const copy = appTest('link_copy');
    const damaged = appTest('link_damaged');
    const nativeCopy = runNative(copy.args.map((a) => a.replace('${SCRIPTS}', path.join(repo, 'app/tests'))), false);
    const link = copiedLink(nativeCopy.output);
    const original = nativeCopy.avatars['autoSave.avatar'];
    if (nativeCopy.status !== 0 || !link || !original) {
        record('a link copied natively', false, `status ${nativeCopy.status}\n${nativeCopy.output}`);
        return;
    }
    const fragment = link.slice(link.indexOf('#'));
    // The link_damaged run's options without its link, with another script.
    const withScript = (script, folder) => {
        const args = [...damaged.args];
        args.splice(args.indexOf('--open'), 2);
        return args.map((a) => a.replace('${SCRIPTS}', folder)).map((a) => a.replace('link-damaged.script', script));
    };

    const page = await new Page(browser, address).open(null, fragment);
    const opened = await page.run(withScript('link-open.script', '/tests'));
    const saved = await page.readFile('/work/data/autoSave.avatar');
    const after = await addressOf(page);
    const exported = await page.run(['export', '--out', 'link.png']);
    await page.close();
    const sameText = Boolean(saved) && Buffer.compare(saved, original) === 0;
    record('a native link opened from the page\'s address asks first, then the saved avatar is the original byte for byte',
        opened.status === 0 && opened.output.includes('link-open.script: 5 of 5 commands run, 0 failed') && sameText,
        `status ${opened.status}, ${saved ? saved.length + ' bytes' + (sameText ? '' : ', differs') : 'nothing saved'}` +
            (opened.status === 0 ? '' : '\n' + opened.output.split('\n').filter((l) => /rror|fail/.test(l)).join('\n')));
    record('the page\'s address loses the link once taken (the query stays)', after.hash === '' && after.search === '?test',
        `hash "${after.hash}", query "${after.search}"`);
    const nativeExport = runNative(['export', '--out', 'link.png'], false, {'autoSave.avatar': original});
    const samePicture = exported.files['link.png'] && nativeExport.files['link.png'] &&
        Buffer.compare(exported.files['link.png'], nativeExport.files['link.png']) === 0;
    record('the opened avatar\'s export in the page equals the native export of the original byte for byte',
        Boolean(samePicture), exported.files['link.png'] ? `${exported.files['link.png'].length} bytes` : exported.output);

    // Copied in the page: the link is made on the page's own address and holds the same avatar.
    const copier = await new Page(browser, address).open();
    const copied = await copier.run(copy.args.map((a) => a.replace('${SCRIPTS}', '/tests')));
    const pageSaved = await copier.readFile('/work/data/autoSave.avatar');
    await copier.close();
    const pageLink = copiedLink(copied.output);
    let holds = false;
    try {
        holds = Boolean(pageLink) && linkText(pageLink) === original.toString('utf8') && Boolean(pageSaved) &&
            Buffer.compare(pageSaved, original) === 0;
    } catch (error) {
        holds = false;
    }
    record('a link copied in the page is made on the page\'s address and holds the avatar byte for byte',
        copied.status === 0 && Boolean(pageLink) && pageLink.startsWith(`${address}#avatar=1.`) && holds,
        pageLink ? pageLink.slice(0, 60) + '...' : `no link copied (status ${copied.status})`);

    // Nothing changes: Cancel at the question, and a damaged link (refused with its message), leave
    // the avatar the page started with, as natively.
    const nativeDamaged = runNative(damaged.args.map((a) => a.replace('${SCRIPTS}', path.join(repo, 'app/tests'))), false);
    const unchanged = nativeDamaged.avatars['autoSave.avatar'];
    const broken = `#avatar=1.${fragment.slice(10, 40)}${fragment[40] === 'A' ? 'B' : 'A'}${fragment.slice(41)}`;
    for (const [name, hash, script, pass] of [
        ['Cancel at the question', fragment, 'link-cancel.script', 'link-cancel.script: 4 of 4 commands run, 0 failed'],
        ['a damaged link', broken, 'link-damaged.script', 'link-damaged.script: 5 of 5 commands run, 0 failed']]) {
        const tab = await new Page(browser, address).open(null, hash);
        const run = await tab.run(withScript(script, '/tests'));
        const kept = await tab.readFile('/work/data/autoSave.avatar');
        const now = await addressOf(tab);
        await tab.close();
        const same = Boolean(kept) && Boolean(unchanged) && Buffer.compare(kept, unchanged) === 0 &&
            Buffer.compare(kept, original) !== 0;
        record(`${name} in the page changes nothing (the saved avatar equals the native run's)`,
            run.status === 0 && run.output.includes(pass) && same && now.hash === '',
            `status ${run.status}, ${kept ? (same ? 'unchanged' : 'changed') : 'nothing saved'}, hash "${now.hash}"` +
                (run.status === 0 ? '' : '\n' + run.output.split('\n').filter((l) => /rror|fail/.test(l)).join('\n')));
    }
    await linkWindowTest(browser, address, fragment, original);
}

// The page as a person meets it (CSS pixels at 400x720): "Copy link" in its menu puts a link on
// the page's own address on the browser's clipboard (WebClipboard). Links sent to the running page
// (hashchange) ask first, leave the address at once and, with OK, open: the automatic save then
// holds the native original, and after that the avatar the page copied, byte for byte. A reload
// asks nothing.
async function linkWindowTest(browser, address, fragment, original) {
    const context = await browser.createBrowserContext();
    await context.overridePermissions(new URL(address).origin, ['clipboard-read', 'clipboard-sanitized-write']);
    const tab = await context.newPage();
    await keepToLoopback(tab);
    await tab.setViewport({width: 400, height: 720, deviceScaleFactor: 2});
    await tab.goto(address.replace('index.html', 'index.html?language=en'));
    await tab.waitForFunction(() => window.amFrames && window.amFrames.first !== null, {timeout: kTimeoutMs});
    const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    const logged = (text, timeout) => tab.waitForFunction((text) => window.amLines.some((l) => l.includes(text)),
        {timeout, polling: 100}, text).then(() => true).catch(() => false);
    await pause(300);
    await tab.mouse.click(200, 561); // "No, thanks" on the consent panel
    await pause(500);
    await tab.mouse.click(32, 32); // the menu
    await pause(800);
    await tab.mouse.click(200, 465); // Copy link
    const onClipboard = await logged('The avatar link is on the clipboard', 10000);
    const copied = await tab.evaluate(() => navigator.clipboard.readText().catch((e) => 'refused: ' + e));
    record('"Copy link" in the page puts a link on the page\'s own address on the browser\'s clipboard',
        onClipboard && copied.startsWith(`${address}#avatar=1.`), copied.slice(0, 60) + '...');
    await tab.mouse.click(200, 414); // OK under "Link copied."
    await pause(300);

    const file = '/data/avatar-maker/autoSave.avatar';
    const open = async (link, name, text) => {
        const from = await tab.evaluate(() => window.amLines.length);
        await tab.evaluate((hash) => { location.hash = hash; }, link.slice(link.indexOf('#')));
        const asked = await tab.waitForFunction((from) => window.amLines.slice(from).some(
            (l) => l.includes('asking before the link')), {timeout: 10000, polling: 100}, from).then(() => true).catch(() => false);
        const now = await tab.evaluate(() => ({hash: location.hash, search: location.search}));
        await pause(500); // the question is laid out in the frames after it is logged
        await tab.mouse.click(125, 414); // OK
        const saved = await tab.waitForFunction((file, text) => {
            const FS = Module.FS;
            return FS.analyzePath(file).exists && FS.readFile(file, {encoding: 'utf8'}) === text;
        }, {timeout: 15000, polling: 200}, file, text).then(() => true).catch(() => false);
        record(`${name} sent to the running page asks first, leaves the address at once, and OK opens it ` +
            '(the automatic save is its avatar byte for byte)', asked && now.hash === '' &&
            now.search === '?language=en' && saved,
            `${asked ? 'asked' : 'not asked'}; hash "${now.hash}", query "${now.search}"; ` +
            (saved ? 'saved the same' : 'not saved the same'));
    };
    await open(`https://avatarmaker.app/${fragment}`, 'a native link', original.toString('utf8'));
    let text = null;
    try {
        text = linkText(copied);
    } catch (error) {
        text = null;
    }
    if (text) await open(copied, 'the link the page copied', text);
    else record('the link the page copied holds an avatar', false, copied.slice(0, 60));
    await tab.reload();
    await tab.waitForFunction(() => window.amFrames && window.amFrames.first !== null, {timeout: kTimeoutMs});
    await pause(1000);
    const again = await tab.evaluate(() => window.amLines.filter((l) => /link/i.test(l)).join('\n'));
    record('a reload after the links were taken opens nothing', again === '', again || 'no link lines');
    await context.close();
}

// ---------------------------------------------------------------------------------------------
// The page's services as a person meets them: each test opens the page at a phone's size with the
// consent panel (a first start), answers or uses it, and taps the app's own buttons (CSS pixels of
// the 400 x 720 layout).

const kPhone = {width: 400, height: 720, deviceScaleFactor: 2};
const kNoThanks = [200, 561];
const kPrivacyPolicy = [200, 365];
const kShareButton = [368, 32];
const kAddPictureCell = [48, 542];
const kPinkCell = [277, 542];
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A fresh context and tab on the page (?language=en plus `query`), past its first frame; `before`
// runs on the tab first (stand-ins, interception).
async function openApp(browser, address, {query = '', before = null, loopbackOnly = true, touch = false} = {}) {
    const context = await browser.createBrowserContext();
    const tab = await context.newPage();
    tab.setDefaultTimeout(60000);
    const errors = [];
    tab.on('pageerror', (error) => errors.push(String(error)));
    if (loopbackOnly) await keepToLoopback(tab);
    if (before) await before(tab, context);
    await tab.setViewport({...kPhone, hasTouch: touch, isMobile: touch});
    await tab.goto(address.replace('index.html', 'index.html?language=en' + query));
    await tab.waitForFunction(() => window.amFrames && window.amFrames.first !== null, {timeout: kTimeoutMs});
    await sleep(300);
    return {context, tab, errors};
}

// The first line the app printed that matches `pattern` (a regular expression's source), or null
// once `timeout` has passed.
function lineLike(tab, pattern, timeout = 30000) {
    return tab.waitForFunction((pattern) => window.amLines.find((l) => new RegExp(pattern).test(l)),
        {timeout}, pattern).then((handle) => handle.jsonValue()).catch(() => null);
}

// Share with the browser's sheet (a stand-in for navigator.share that keeps what it was given) and
// without one (the pictures are downloaded instead).
async function shareTest(browser, address) {
    const withSheet = await openApp(browser, address, {before: (tab) => tab.evaluateOnNewDocument(() => {
        navigator.canShare = (data) => Boolean(data && data.files && data.files.length);
        navigator.share = (data) => Promise.all(data.files.map((file) => file.arrayBuffer().then((bytes) => ({
            name: file.name, type: file.type, start: Array.from(new Uint8Array(bytes, 0, 3)), size: bytes.byteLength,
        })))).then((files) => { window.amShared = {files, text: data.text || ''}; });
    })});
    await withSheet.tab.mouse.click(...kNoThanks);
    await sleep(500);
    await withSheet.tab.mouse.click(...kShareButton);
    const shared = await withSheet.tab.waitForFunction(() => window.amShared, {timeout: 60000})
        .then((handle) => handle.jsonValue()).catch(() => null);
    await withSheet.context.close();
    const file = shared && shared.files[0];
    record('share hands the browser\'s sheet the picture as a JPEG with the store link',
        Boolean(file) && shared.files.length === 1 && file.name === 'shared-1.jpg' && file.type === 'image/jpeg' &&
            file.start.join(',') === '255,216,255' && shared.text.includes('https://play.google.com/store/apps/details?id='),
        shared ? `${shared.files.map((f) => `${f.name} ${f.type} ${f.size} bytes`).join(', ')}; text "${shared.text}"` :
            'the sheet was not asked');

    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'am-share-'));
    const withoutSheet = await openApp(browser, address, {before: async (tab, context) => {
        await tab.evaluateOnNewDocument(() => { delete Navigator.prototype.share; delete Navigator.prototype.canShare; });
        const session = await tab.createCDPSession();
        await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder,
            browserContextId: context.id});
    }});
    await withoutSheet.tab.mouse.click(...kNoThanks);
    await sleep(500);
    await withoutSheet.tab.mouse.click(...kShareButton);
    let files = [];
    for (let i = 0; i < 300 && files.length === 0; i++) {
        await sleep(100);
        files = fs.readdirSync(folder).filter((name) => name.endsWith('.jpg'));
    }
    const bytes = files.length ? fs.readFileSync(path.join(folder, files[0])) : null;
    await withoutSheet.context.close();
    fs.rmSync(folder, {recursive: true, force: true});
    record('share without the browser\'s sheet downloads the picture instead',
        Boolean(bytes) && files[0] === 'shared-1.jpg' && bytes[0] === 0xff && bytes[1] === 0xd8,
        bytes ? `${files[0]}, ${bytes.length} bytes` : 'nothing downloaded');
}

// The privacy policy on the consent panel opens in a new tab; the page itself stays.
async function urlOpenerTest(browser, address) {
    const app = await openApp(browser, address);
    const opened = new Promise((resolve) => app.context.on('targetcreated', (target) => resolve(target)));
    await app.tab.mouse.click(...kPrivacyPolicy);
    const target = await Promise.race([opened, sleep(20000).then(() => null)]);
    const line = await lineLike(app.tab, 'Opened .* in a new tab', 5000);
    const url = target ? target.url() : '';
    const stays = await app.tab.evaluate(() => location.pathname.endsWith('index.html'));
    await app.context.close();
    record('a link opens in a new tab and the page stays', Boolean(target) && /^https:\/\//.test(url) &&
        Boolean(line) && line.includes(url.replace(/\/$/, '')) && stays,
        target ? `new tab at ${url}; ${line || 'nothing logged'}` : 'no new tab');
}

// The network probe: the browser's online state, then a fetch of the ping address that must answer
// (the test answers it in the browser: nothing leaves the machine). Offline (navigator.onLine false),
// no ping is sent.
async function networkProbeTest(browser, address) {
    const run = async (ping, offline) => {
        let pinged = 0;
        const app = await openApp(browser, address, {loopbackOnly: false, before: async (tab) => {
            await tab.setRequestInterception(true);
            tab.on('request', (request) => {
                const host = new URL(request.url()).hostname;
                if (host === '127.0.0.1') return request.continue();
                if (host === '8.8.8.8') {
                    pinged++;
                    if (ping === 'answered') return request.respond({status: 200, contentType: 'text/plain', body: ''});
                }
                return request.abort('addressunreachable');
            });
            // The browser's offline state (the page itself must still load from the test server).
            if (offline) await tab.evaluateOnNewDocument(() => Object.defineProperty(Navigator.prototype, 'onLine', {get: () => false}));
        }});
        const line = await lineLike(app.tab, 'InternetAvailable|InternetIsNotAvailable', 40000);
        await app.context.close();
        return {line, pinged};
    };
    const [answered, refused, offline] = await Promise.all([run('answered', false), run('refused', false),
                                                            run('none', true)]);
    record('the network probe reads online when the ping answers', Boolean(answered.line) &&
        answered.line.endsWith('InternetAvailable') && answered.pinged > 0, `${answered.line}, ${answered.pinged} pings`);
    record('the network probe reads offline when the ping is refused', Boolean(refused.line) &&
        refused.line.endsWith('InternetIsNotAvailable') && refused.pinged > 0, `${refused.line}, ${refused.pinged} pings`);
    record('an offline browser reads offline without a ping', Boolean(offline.line) &&
        offline.line.endsWith('InternetIsNotAvailable') && offline.pinged === 0, `${offline.line}, ${offline.pinged} pings`);
}

// The background's "add a picture" cell opens the browser's file chooser: a PNG becomes the
// background, a file that is no picture is refused with a warning, a cancel changes nothing.
async function pickTest(browser, address) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'am-pick-'));
    const picture = path.join(folder, 'photo.png');
    fs.copyFileSync(path.join(repo, 'build/web-resources/first/app_icon.png'), picture);
    const notPicture = path.join(folder, 'notes.png');
    fs.writeFileSync(notPicture, 'not a picture');
    const cases = [
        {what: 'a PNG picked in the file chooser becomes the background', file: picture,
         expect: 'Select image from gallery finished successfully', refuse: 'background picture is not shown'},
        {what: 'a file that is no picture is refused with a warning', file: notPicture,
         expect: 'The picked picture cannot be used', refuse: null},
        {what: 'a cancelled file chooser changes nothing', file: null, expect: null, refuse: 'Select image from gallery finished'},
    ];
    for (const c of cases) {
        const app = await openApp(browser, address);
        await app.tab.mouse.click(...kNoThanks);
        await sleep(500);
        const chooser = app.tab.waitForFileChooser({timeout: 20000}).catch(() => null);
        await sleep(300); // the browser is told to hand the chooser over before it opens
        await app.tab.mouse.click(...kAddPictureCell);
        const dialog = await chooser;
        if (dialog && c.file) await dialog.accept([c.file]);
        else if (dialog) await dialog.cancel();
        const line = c.expect ? await lineLike(app.tab, c.expect, 20000) : (await sleep(1500), null);
        await sleep(500);
        const lines = await app.tab.evaluate(() => window.amLines.join('\n'));
        const framesGoOn = await app.tab.evaluate(() => window.amFrames.times.length);
        await sleep(300);
        const running = (await app.tab.evaluate(() => window.amFrames.times.length)) > framesGoOn;
        await app.context.close();
        const ok = Boolean(dialog) && (c.expect ? Boolean(line) : true) && !(c.refuse && lines.includes(c.refuse)) &&
            running && app.errors.length === 0;
        record(c.what, ok, dialog ? (line || (c.expect ? 'nothing logged' : 'nothing logged, as it should')) : 'no file chooser opened');
    }
    fs.rmSync(folder, {recursive: true, force: true});
}

// The browser's fetch keeps the desktop client's limits: a body past the cap, announced or sent, is
// refused; an answer that never comes times out (the client's 60 s). The banner configuration comes
// from a loopback server of the test's own that misbehaves so.
async function fetchLimitsTest(browser, address) {
    const streams = new Set();
    const server = http.createServer((request, response) => {
        const headers = {'Access-Control-Allow-Origin': '*', 'Content-Type': 'application/json'};
        const route = new URL(request.url, 'http://127.0.0.1').pathname;
        if (route === '/announced') {
            response.writeHead(200, {...headers, 'Content-Length': String(17 << 20)});
            response.write('{');
            streams.add(response);
        } else if (route === '/endless') {
            response.writeHead(200, headers);
            const chunk = Buffer.alloc(1 << 20, 0x20);
            const more = () => { if (!response.destroyed) response.write(chunk) ? setImmediate(more) : response.once('drain', more); };
            more();
            streams.add(response);
        } else {
            streams.add(response); // /stalled: headers never come
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const base = `http://127.0.0.1:${server.address().port}`;
    const run = async (route, pattern, timeout) => {
        const app = await openApp(browser, address, {query: '&args=' + encodeURIComponent(`--banner-config ${base}${route}`)});
        const started = Date.now();
        const line = await lineLike(app.tab, pattern, timeout);
        const seconds = (Date.now() - started) / 1000;
        await app.context.close();
        return {line, seconds};
    };
    const [announced, endless, stalled] = await Promise.all([
        run('/announced', `Download of ${base}/announced.*(stopped|failed)`, 30000),
        run('/endless', `Download of ${base}/endless.*(stopped|failed)`, 60000),
        run('/stalled', `Download of ${base}/stalled.*(stopped|failed)`, 90000),
    ]);
    for (const response of streams) response.destroy();
    server.close();
    record('a download announced past the size cap is refused', Boolean(announced.line) &&
        announced.line.includes('the body is larger than 16777216 bytes'), announced.line || 'nothing logged');
    record('a download whose body runs past the size cap is stopped', Boolean(endless.line) &&
        endless.line.includes('the body is larger than 16777216 bytes'), endless.line || 'nothing logged');
    // Not before the limit: an earlier end would be some other failure (the page started it at most a
    // few seconds before the wait began).
    record('a download whose answer never comes ends at the time limit', Boolean(stalled.line) &&
        stalled.line.includes('failed') && stalled.seconds >= 50,
        stalled.line ? `${stalled.line} (after ${stalled.seconds.toFixed(0)} s)` : 'nothing logged within 90 s');
}

// Touch as on a phone: a tap answers the consent panel and picks a part in the grid (the avatar
// changes), a drag moves the grid (its rows move) and the app runs on.
async function touchTest(browser, address) {
    const app = await openApp(browser, address, {touch: true});
    const {tab} = app;
    await tab.touchscreen.tap(...kNoThanks);
    await sleep(500);
    // The answer is stored with the preferences.
    const answered = await tab.evaluate(() => {
        const file = '/data/avatar-maker/preferences.json';
        return Module.FS.analyzePath(file).exists && /"NPA"/.test(Module.FS.readFile(file, {encoding: 'utf8'}));
    });
    await tab.waitForNetworkIdle({idleTime: 500, timeout: 30000}).catch(() => {});
    await sleep(300);
    const region = async (x, y, width, height) => tab.screenshot({clip: {x, y, width, height}, encoding: 'binary'});
    const avatarBefore = await region(0, 0, 400, 350);
    await tab.touchscreen.tap(...kPinkCell);
    await sleep(800);
    const avatarAfter = await region(0, 0, 400, 350);
    const gridBefore = await region(0, 500, 400, 220);
    await tab.touchscreen.touchStart(200, 650); // on the grid's third row
    for (let step = 1; step <= 20; step++) {
        await tab.touchscreen.touchMove(200, 650 - step * 7);
        await sleep(16);
    }
    await tab.touchscreen.touchEnd();
    await sleep(800);
    const gridAfter = await region(0, 500, 400, 220);
    const differing = (a, b) => {
        const x = PNG.sync.read(a), y = PNG.sync.read(b);
        let n = 0;
        for (let i = 0; i < x.data.length; i += 4) {
            if ([0, 1, 2].some((c) => Math.abs(x.data[i + c] - y.data[i + c]) > 8)) n++;
        }
        return n;
    };
    const avatarChanged = differing(avatarBefore, avatarAfter);
    const gridMoved = differing(gridBefore, gridAfter);
    await app.context.close();
    record('a tap answers the consent panel and picks a part', answered && avatarChanged > 1000,
        `${answered ? 'consent answered' : 'consent not answered'}; ${avatarChanged} pixels of the avatar changed`);
    record('a touch drag moves the part grid', gridMoved > 1000 && app.errors.length === 0,
        `${gridMoved} pixels of the grid changed${app.errors.length ? '; ' + app.errors.join('; ') : ''}`);
}

async function main() {
    const server = await serve(path.join(repo, 'build/web'), 0);
    const address = `http://127.0.0.1:${server.address().port}/index.html`;
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'am-chromium-'));
    const flags = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
        '--proxy-server=http://127.0.0.1:9', '--proxy-bypass-list=127.0.0.1'];
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', args: flags, headless: true,
        protocolTimeout: kTimeoutMs});
    try {
        const wanted = (name) => only.length === 0 || only.includes(name);
        for (const name of kScripts) if (wanted(name)) await scriptTest(browser, address, name);
        if (wanted('export')) await exportTest(browser, address);
        if (wanted('reload')) await reloadTest(browser, address);
        if (wanted('download')) await downloadTest(browser, address);
        if (wanted('fetch')) await fetchTest(browser, address);
        if (wanted('firstload')) await firstLoadTest(browser, address, server);
        if (wanted('missing')) await missingPictureTest(browser, address);
        // The time limit's minute runs beside the tests after it.
        const limits = wanted('fetchlimits') ? fetchLimitsTest(browser, address) : null;
        if (wanted('share')) await shareTest(browser, address);
        if (wanted('open')) await urlOpenerTest(browser, address);
        if (wanted('probe')) await networkProbeTest(browser, address);
        if (wanted('pick')) await pickTest(browser, address);
        if (wanted('touch')) await touchTest(browser, address);
        if (limits) await limits;
        if (wanted('link')) await linkTest(browser, address);
        if (wanted('offline')) await offlineTest(browser, path.join(repo, 'build/web'));
        if (wanted('window') || only.includes('bench')) await windowTest(browser, address, only.includes('bench'));
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, {recursive: true, force: true});
    }
    const failed = results.filter((r) => !r.ok).length;
    console.log(`browser: ${results.length - failed} passed, ${failed} failed`);
    process.exitCode = failed === 0 ? 0 : 1;
}

main().catch((error) => {
    console.error(error);
    process.exitCode = 1;
});
