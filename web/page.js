// Starts Avatar Maker in the page: the loading screen with its progress, the saved data on the
// browser's storage (IndexedDB, copied back after every file the app replaces), the check for a
// second tab on the same data, the CJK faces for a language that needs them, the address of the part
// pictures the app fetches when it first shows them, and the service worker that lets a second visit
// start offline.
//
// ?language=de picks the language (else the browser's). With ?test in the address the app is not
// started: a test driver calls window.amStart(args) once the page is ready (window.amReady) and reads
// the files the run wrote through Module.FS. Such a run reads every picture inside one call of the
// app, so the test page loads them all first (resources-remote.js).
(function () {
    'use strict';
    var params = new URLSearchParams(location.search);
    var testing = params.has('test');
    // ?args=--seed%201 passes options to the app, as on its command line (split at spaces).
    var args = (params.get('args') || '').split(' ').filter(function (word) { return word; });
    var language = params.get('language') || navigator.language || 'en';
    var needsCjk = /^(ja|ko|zh)\b/i.test(language);
    var loading = document.getElementById('loading');
    var progress = document.getElementById('progress');
    var statusLine = document.getElementById('status');
    var notice = document.getElementById('notice');
    var storage = {readOnly: false, syncing: false, again: false, error: null};
    var lines = [];

    function say(text) {
        notice.textContent = text;
        notice.hidden = false;
    }

    // One copy to IndexedDB at a time; a request during one runs once more after it.
    function persist() {
        if (storage.readOnly || !window.Module.amStorageReady) {
            return;
        }
        if (storage.syncing) {
            storage.again = true;
            return;
        }
        storage.syncing = true;
        Module.FS.syncfs(false, function (error) {
            storage.syncing = false;
            if (error) {
                storage.error = String(error);
                console.error('Saving to the browser storage failed: ' + error);
            }
            if (storage.again) {
                storage.again = false;
                persist();
            }
        });
    }

    // The saved data: IndexedDB under /data, read in before the app starts. A second tab on the same
    // data only reads it: the lock is held by the first tab for as long as it is open.
    function mountStorage() {
        Module.ENV.XDG_DATA_HOME = '/data';
        Module.ENV.LANG = language.replace('-', '_') + '.UTF-8';
        Module.ENV.ICU_DATA = '/icu';
        Module.ENV.AM_RESOURCES_URL = new URL('resources/', location.href).href;
        Module.FS.mkdir('/data');
        Module.FS.mount(Module.IDBFS, {}, '/data');
        Module.addRunDependency('storage');
        var load = function () {
            Module.FS.syncfs(true, function (error) {
                if (error) {
                    storage.error = String(error);
                    say('Saved avatars cannot be read in this browser (' + error + '); nothing will be kept.');
                    storage.readOnly = true;
                }
                Module.amStorageReady = true;
                Module.removeRunDependency('storage');
            });
        };
        if (!navigator.locks) {
            load();
            return;
        }
        navigator.locks.request('avatar-maker-data', {ifAvailable: true}, function (lock) {
            if (!lock) {
                storage.readOnly = true;
                say('Avatar Maker is open in another tab: this one shows the saved avatars but keeps no changes.');
                load();
                return null;
            }
            load();
            return new Promise(function () {}); // held until the tab closes
        });
    }

    var ready;
    window.amReady = new Promise(function (resolve) { ready = resolve; });
    window.amLines = lines;
    window.amStorage = storage;
    window.amStart = function (args) {
        return Module.callMain(args);
    };

    // Frame times for the benchmark: when the first frame ended, and how long each of the last ones
    // took in the module.
    var frames = {first: null, started: 0, times: []};
    window.amFrames = frames;

    window.Module = {
        canvas: document.getElementById('canvas'),
        preMainLoop: function () {
            frames.started = performance.now();
        },
        postMainLoop: function () {
            var now = performance.now();
            if (frames.first === null) {
                frames.first = now;
            }
            frames.times.push(now - frames.started);
            if (frames.times.length > 4000) {
                frames.times.splice(0, 2000);
            }
        },
        noInitialRun: testing,
        arguments: args,
        preRun: [mountStorage],
        amPersist: persist,
        print: function (text) {
            lines.push(text);
            console.log(text);
        },
        printErr: function (text) {
            lines.push(text);
            console.warn(text);
        },
        setStatus: function (text) {
            var m = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
            if (m) {
                progress.value = Number(m[1]) / Number(m[3]);
                statusLine.textContent = 'Loading… ' + Math.round(100 * progress.value) + ' %';
            } else if (text) {
                statusLine.textContent = text;
            }
        },
        onRuntimeInitialized: function () {
            loading.hidden = true;
            ready();
            keepForOffline();
        },
        onAbort: function (what) {
            say('Avatar Maker stopped: ' + what);
        },
    };

    document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') {
            persist();
        }
    });
    window.addEventListener('pagehide', persist);

    function load(src) {
        return new Promise(function (resolve, reject) {
            var script = document.createElement('script');
            script.src = src;
            script.onload = resolve;
            script.onerror = function () { reject(new Error('cannot load ' + src)); };
            document.body.appendChild(script);
        });
    }

    (needsCjk ? load('fonts-cjk.js') : Promise.resolve())
        .then(function () { return testing ? load('resources-remote.js') : null; })
        .then(function () { return load('avatar-maker.js'); })
        .catch(function (error) { say('Avatar Maker cannot start: ' + error.message); });

    // Registered once the app runs, so that its first load is not fetched twice at once: the worker
    // then keeps the page's files (the browser has them already) and the part pictures fetched so
    // far; the ones after come through it and are kept as they come.
    function keepForOffline() {
        // (Private windows of some browsers have the name without a worker behind it.)
        if (!navigator.serviceWorker || testing) {
            return;
        }
        navigator.serviceWorker.register('service-worker.js').then(function () {
            return navigator.serviceWorker.ready;
        }).then(function (registration) {
            var seen = performance.getEntriesByType('resource').map(function (entry) { return entry.name; })
                .filter(function (url) { return url.indexOf('/resources/') >= 0; });
            registration.active.postMessage({keep: seen});
        }).catch(function (error) {
            console.warn('No offline start: ' + error);
        });
    }
})();
