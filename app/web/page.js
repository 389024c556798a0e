// The page around the game: loads the fonts and the program, runs it, says when it has ended
// and offers another game; tells plainly when the browser cannot run it or a file fails.
(function() {
'use strict';

var state = document.getElementById('state');
var again = document.getElementById('again');
var program = null;

function say(text, bError)
{
    state.textContent = text;
    state.className = bError ? 'error' : '';
}

function fail(text)
{
    again.classList.remove('shown');
    say(text, true);
}

function fileFailed(name)
{
    fail('ファイル ' + name + ' を読み込めませんでした。ページを読み込み直してください。');
}

// The template faces, as the dialogs ask for them by name, are the page's own fonts.
function loadFont(family, file)
{
    var face = new FontFace(family, 'url(' + file + ')');
    document.fonts.add(face);
    return face.load().catch(function() { throw new Error(file); });
}

function loadScript(file)
{
    return new Promise(function(resolve, reject) {
        var script = document.createElement('script');
        script.src = file;
        script.onload = resolve;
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
    say('');
    program.ccall('wnd_web_run', 'number', [], [], {async : true})
        .then(ended,
              function() { fail('ゲームが止まりました。ページを読み込み直してください。'); });
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('このブラウザでは遊べません: WebAssembly に対応していません。');
    return;
}

var fonts = Promise.all(
    [ loadFont('ＭＳ 明朝', 'serif.woff2'), loadFont('ＭＳ Ｐゴシック', 'sans.woff2') ]);
var loaded = loadScript('corvanta.js').then(function() {
    return new Promise(function(resolve, reject) {
        window
            .createCorvanta({
                wndRoot : document.body,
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
        },
        function(error) { fileFailed(error && error.message ? error.message : ''); });
})();
