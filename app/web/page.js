// The page around the game: loads the fonts and the program, runs it, says when it has ended
// and offers another game; tells plainly when the browser cannot run it or a file fails.
(function() {
'use strict';

var state = document.getElementById('state');
var again = document.getElementById('again');
var loading = document.getElementById('loading');
var program = null;

function say(text, bError)
{
    state.textContent = text;
    state.className = bError ? 'error' : '';
}

function fail(text)
{
    again.classList.remove('shown');
    loading.hidden = true;
    say(text, true);
}

function fileFailed(name)
{
    fail('ファイル ' + name + ' を読み込めませんでした。ページを読み込み直してください。');
}

// The progress bar counts the bytes of the program and the fonts as they arrive, of the total
// that the build wrote into its max.
function progress(nBytes)
{
    loading.value = Math.min(loading.max, loading.value + nBytes);
}

// A file's bytes, counted on the progress bar as they come.
function fetchCounted(file)
{
    return fetch(file)
        .then(function(response) {
            if (!response.ok)
                throw new Error(file);
            if (!response.body || !response.body.getReader)
                return response.arrayBuffer().then(function(data) {
                    progress(data.byteLength);
                    return data;
                });
            var reader = response.body.getReader(), chunks = [], nLength = 0;
            return (function next() {
                return reader.read().then(function(part) {
                    if (part.done) {
                        var all = new Uint8Array(nLength), at = 0;
                        chunks.forEach(function(c) {
                            all.set(c, at);
                            at += c.length;
                        });
                        return all.buffer;
                    }
                    chunks.push(part.value);
                    nLength += part.value.length;
                    progress(part.value.length);
                    return next();
                });
            })();
        })
        .catch(function() { throw new Error(file); });
}

// The template faces, as the dialogs ask for them by name, are the page's own fonts.
function loadFont(family, file)
{
    return fetchCounted(file).then(function(data) {
        var face = new FontFace(family, data);
        document.fonts.add(face);
        return face.load().catch(function() { throw new Error(file); });
    });
}

function loadScript(file)
{
    return new Promise(function(resolve, reject) {
        var script = document.createElement('script');
        script.src = file;
        script.onload = function() {
            var entry = performance.getEntriesByName(script.src)[0];
            progress(entry ? entry.decodedBodySize : 0);
            resolve();
        };
        script.onerror = function() { reject(new Error(file)); };
        document.head.appendChild(script);
    });
}

// After the frame that shows the table: what the benchmark reads as the table painted.
function markPainted()
{
    var channel = new MessageChannel();
    channel.port1.onmessage = function() { performance.mark('corvanta-table'); };
    channel.port2.postMessage(0);
}

function ended()
{
    say(state.dataset.ended);
    again.classList.add('shown');
    again.focus();
}

again.addEventListener('click', function() {
    if (!again.classList.contains('shown'))
        return;
    again.classList.remove('shown');
    run();
});

function run()
{
    loading.hidden = true;
    say('');
    program.ccall('wnd_web_run', 'number', [], [], {async : true})
        .then(ended,
              function() { fail('ゲームが止まりました。ページを読み込み直してください。'); });
}

// Opened as a file, no browser loads the program: the page names the fix.
if (location.protocol === 'file:') {
    fail('このページはウェブサーバーから開いてください。ファイルを直接開くと、' +
         'ブラウザがプログラムを読み込みません。このフォルダで ' +
         'python3 -m http.server --bind 127.0.0.1 8000 を実行して、' +
         'http://127.0.0.1:8000/ を開きます(README.txt)。');
    return;
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('このブラウザでは遊べません: WebAssembly に対応していません。');
    return;
}

var fonts = Promise.all(
    [ loadFont('ＭＳ 明朝', 'serif.woff2'), loadFont('ＭＳ Ｐゴシック', 'sans.woff2') ]);
// The program is compiled while the rest loads.
var compiled = fetchCounted('corvanta.wasm').then(function(data) {
    return WebAssembly.compile(data).catch(function() { throw new Error('corvanta.wasm'); });
});
var loaded = Promise.all([ loadScript('corvanta.js'), compiled ]).then(function(results) {
    var module = results[1];
    return new Promise(function(resolve, reject) {
        window
            .createCorvanta({
                instantiateWasm : function(imports, receive) {
                    WebAssembly.instantiate(module, imports)
                        .then(function(instance) { receive(instance, module); },
                              function() { reject(new Error('corvanta.wasm')); });
                    return {};
                },
                wndRoot : document.body,
                wndIcon : 'icon-16.png 1x, icon-32.png 2x',
                onDialogShown : markPainted,
                onAbort : function() { reject(new Error('corvanta.wasm')); },
                printErr : function() {}
            })
            .then(resolve, function() { reject(new Error('corvanta.wasm')); });
    });
});
Promise.all([ fonts, loaded ])
    .then(
        function(results) {
            program = results[1];
            run();
            // Once the game is on, the page's files are kept for playing offline.
            if ('serviceWorker' in navigator)
                navigator.serviceWorker.register('sw.js').catch(function() {});
        },
        function(error) { fileFailed(error && error.message ? error.message : ''); });
})();
