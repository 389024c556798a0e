// The web backend's DOM: dialogs and controls as page elements, and the page's input as events.
//
// Plain ES2017, as the toolchain's minifier reads it. The program runs inside wnd_web_wait's
// suspension: DOM handlers only queue events and wake it; whatever it changes, it changes at
// once, within the handler's task, so the browser paints it with the next frame.

var LibraryWndWeb = {
    $WndWeb : {
        dialogs : {},      // number -> dialog record
        queue : [],        // events not yet taken, each [type, dialog, index, a, b]
        waiting : null,    // {ptr, idle, wake} while the program waits
        taken : false,     // the dialog manager's answer to the last key
        ownFocus : false,  // the backend itself is moving the focus
        images : {},       // "image@scale" -> canvas
        scale : 0,
        fit : 1,  // the scale the dialogs are shown at, below 1 where they would not fit
        painted : false,   // a frame has been shown since the first dialog opened
        idleDue : false,   // an idle turn has been asked for
        styled : false,
        channel : null,

        css : [
            '.wnd-dialog{padding:0;border:1px solid #6d6d6d;background:#f0f0f0;color:#000;',
            'box-shadow:0 4px 16px rgba(0,0,0,.35);overflow:visible;max-width:none;',
            'max-height:none;touch-action:manipulation;-webkit-touch-callout:none;',
            '-webkit-user-select:none;user-select:none}',
            '.wnd-dialog::backdrop{background:transparent}',
            '.wnd-dialog:focus{outline:none}',
            '.wnd-caption{display:flex;align-items:center;height:22px;padding:0 0 0 8px;',
            'background:#fff;font:12px var(--wnd-ui-font,sans-serif);user-select:none;border-bottom:1px solid #e3e3e3}',
            '.wnd-caption span{flex:1;white-space:nowrap;overflow:hidden}',
            '.wnd-icon{width:16px;height:16px;margin:0 5px 0 -3px;flex:none}',
            '.wnd-close{width:32px;height:22px;text-align:center;line-height:22px;font-size:14px}',
            '.wnd-close:hover{background:#e81123;color:#fff}',
            '.wnd-client{position:relative;overflow:hidden}',
            '.wnd-client *{box-sizing:border-box;font:inherit}',
            '.wnd-ctl{position:absolute;margin:0}',
            '.wnd-push{padding:0 2px;border:1px solid #adadad;border-radius:0;background:#e1e1e1;',
            'color:#000;white-space:nowrap;overflow:hidden}',
            '.wnd-push:hover:enabled{background:#e5f1fb;border-color:#0078d7}',
            '.wnd-push.wnd-default{border-color:#000;box-shadow:inset 0 0 0 1px #adadad}',
            '.wnd-push.wnd-default:hover:enabled{border-color:#000;',
            'box-shadow:inset 0 0 0 1px #0078d7}',
            '.wnd-push.wnd-default:active:enabled,.wnd-push.wnd-default.wnd-pushed{',
            'border-color:#000;box-shadow:inset 0 0 0 1px #005499}',
            '.wnd-push:active:enabled,.wnd-push.wnd-pushed{background:#cce4f7;border-color:#005499}',
            // A press on a button that is off reaches the dialog, as it does on Windows, where the
            // browser would move the focus to the dialog itself.
            '.wnd-push:disabled{color:#838383;background:#ccc;border-color:#bfbfbf;',
            'pointer-events:none}',
            '.wnd-push:focus{outline:none}',
            '.wnd-push:focus-visible{outline:1px dotted #000;outline-offset:-4px}',
            '.wnd-check{display:flex;align-items:center}',
            '.wnd-check input{margin:0 4px 0 1px;width:13px;height:13px}',
            '.wnd-check::before{content:"";position:absolute;width:var(--wnd-target,24px);',
            'height:var(--wnd-target,24px);left:calc(7.5px - var(--wnd-target,24px) / 2);',
            'top:calc(50% - var(--wnd-target,24px) / 2)}',
            '.wnd-check input:focus{outline:none}',
            '.wnd-check input:focus-visible{outline:1px dotted #000;outline-offset:1px}',
            '.wnd-group{border:0;padding:0;min-width:0}',
            '.wnd-frame{position:absolute;left:0;right:0;bottom:0;border:1px solid #dcdcdc;',
            'box-shadow:inset 1px 1px #fff,1px 1px #fff}',
            '.wnd-group legend{position:absolute;z-index:1;left:6px;top:0;padding:0 2px;',
            'background:#f0f0f0;line-height:1;white-space:nowrap}',
            '.wnd-text{white-space:pre-wrap;overflow:hidden}',
            '.wnd-sunken{border:1px solid;border-color:#a0a0a0 #fff #fff #a0a0a0;padding:1px}',
            '.wnd-image{display:block}',
            '.wnd-menu{position:fixed;z-index:2000;min-width:120px;padding:2px;background:#f0f0f0;',
            'border:1px solid #979797;box-shadow:2px 2px 4px rgba(0,0,0,.3);font:12px var(--wnd-ui-font,sans-serif)}',
            '.wnd-menu [role=menuitem]{padding:4px 24px;white-space:nowrap;cursor:default}',
            '.wnd-menu [role=menuitem]:focus{background:#91c9f7;outline:none}',
            '.wnd-menu [role=separator]{height:1px;margin:3px 2px;background:#d7d7d7}',
            '.wnd-news{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}'
        ].join(''),

        // Windows' MulDiv for positive divisors: a * b / c, rounded half away from zero.
        mulDiv : function(a, b, c) {
            var p = a * b, h = Math.floor(c / 2);
            return p >= 0 ? Math.floor((p + h) / c) : -Math.floor((h - p) / c);
        },

        // The dialog base units of a font as the dialog manager measures them: the average width
        // of the Latin letters, rounded, and the height of a line.
        baseUnits : function(font) {
            var ctx = document.createElement('canvas').getContext('2d');
            ctx.font = font;
            var m = ctx.measureText('ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz');
            var nWidth = Math.round(m.width);
            var nHeight = Math.round(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
            return {x : Math.floor((Math.floor(nWidth / 26) + 1) / 2), y : nHeight || 12};
        },

        // Device pixels per CSS pixel of the dialogs as shown: the display's, times the fit.
        currentScale : function() {
            var r = (window.devicePixelRatio || 1) * WndWeb.fit;
            return Math.min(3, Math.max(1, Math.ceil(r - 0.01)));
        },

        // Where the dialogs do not fit the page's visible area at their own size, all of them
        // are shown smaller, alike, to fit with a margin. The layout viewport is what counts,
        // so that the page's own pinch-zoom leaves the fit as it is.
        fitAll : function() {
            var nMargin = 8;
            var vw = document.documentElement.clientWidth;
            var vh = document.documentElement.clientHeight;
            var f = 1;
            for (var k in WndWeb.dialogs) {
                var el = WndWeb.dialogs[k].el;
                f = Math.min(f, (vw - 2 * nMargin) / el.offsetWidth,
                             (vh - 2 * nMargin) / el.offsetHeight);
            }
            WndWeb.fit = f = Math.max(0.1, f);
            for (var n in WndWeb.dialogs) {
                var s = WndWeb.dialogs[n].el.style;
                // A box takes taps within a target of 24 CSS pixels square as shown.
                s.setProperty('--wnd-target', 24 / f + 'px');
                if (f >= 1) {
                    s.transform = s.transformOrigin = s.margin = s.left = s.top = '';
                    continue;
                }
                var w = WndWeb.dialogs[n].el.offsetWidth, h = WndWeb.dialogs[n].el.offsetHeight;
                s.margin = '0';
                s.left = Math.round((vw - w * f) / 2) + 'px';
                s.top = Math.round((vh - h * f) / 2) + 'px';
                s.transformOrigin = '0 0';
                s.transform = 'scale(' + f + ')';
            }
        },

        refit : function() {
            var f = WndWeb.fit;
            WndWeb.fitAll();
            if (WndWeb.fit !== f)
                WndWeb.checkScale();
        },

        // Follows the device pixel ratio (zoom, a move to another screen) and tells the program
        // when the scale the images are drawn at changes: on the media query's change and on a
        // resize, as a zoom sends both, and before any input, for a browser that sends neither.
        watchScale : function() {
            var r = window.devicePixelRatio || 1;
            var mq = window.matchMedia('(resolution: ' + r + 'dppx)');
            var onChange = function() {
                mq.removeListener(onChange);
                WndWeb.watchScale();
                WndWeb.checkScale();
                WndWeb.pump();
            };
            mq.addListener(onChange);
        },

        checkScale : function() {
            var nScale = WndWeb.currentScale();
            if (WndWeb.scale && nScale !== WndWeb.scale) {
                WndWeb.scale = nScale;
                WndWeb.queue.push([ 7, 0, -1, nScale, 0 ]);
            }
        },

        // A caption as it shows: the text the window layer made, the letter at nMnemonic (a
        // UTF-16 index, -1 for none) underlined.
        setCaption : function(el, shown, nMnemonic) {
            while (el.firstChild)
                el.removeChild(el.firstChild);
            if (nMnemonic < 0 || nMnemonic >= shown.length) {
                if (shown)
                    el.appendChild(document.createTextNode(shown));
                return;
            }
            var c = shown.charCodeAt(nMnemonic);
            var nEnd = nMnemonic + (c >= 0xD800 && c < 0xDC00 ? 2 : 1);
            if (nMnemonic > 0)
                el.appendChild(document.createTextNode(shown.slice(0, nMnemonic)));
            var u = document.createElement('u');
            u.textContent = shown.slice(nMnemonic, nEnd);
            el.appendChild(u);
            if (nEnd < shown.length)
                el.appendChild(document.createTextNode(shown.slice(nEnd)));
        },

        post : function(ev) {
            WndWeb.checkScale();
            WndWeb.queue.push(ev);
            WndWeb.pump();
        },

        // Hands the next event to the waiting program, which runs until it waits again.
        pump : function() {
            var w = WndWeb.waiting;
            if (!w)
                return;
            var ev = WndWeb.queue.shift();
            if (!ev) {
                if (w.idle)
                    WndWeb.scheduleIdle();
                return;
            }
            WndWeb.waiting = null;
            HEAP32.set(ev, w.ptr >> 2);
            w.wake();
        },

        // Idle turns come after the first frame has been shown, so that drawing ahead never
        // delays it, and then one per task, between the page's own work.
        scheduleIdle : function() {
            if (WndWeb.idleDue)
                return;
            WndWeb.idleDue = true;
            var run = function() {
                WndWeb.idleDue = false;
                var w = WndWeb.waiting;
                if (w && w.idle && !WndWeb.queue.length)
                    WndWeb.post([ 8, 0, -1, 0, 0 ]);
            };
            if (!WndWeb.painted) {
                requestAnimationFrame(function() { setTimeout(run, 0); });
                return;
            }
            if (!WndWeb.channel) {
                WndWeb.channel = new MessageChannel();
                WndWeb.channel.port1.onmessage = function() { WndWeb.channel.run(); };
            }
            WndWeb.channel.run = run;
            WndWeb.channel.port2.postMessage(0);
        },

        vkOf : function(e) {
            var c = e.code || '';
            if (/^Key[A-Z]$/.test(c))
                return c.charCodeAt(3);
            if (/^Digit[0-9]$/.test(c))
                return c.charCodeAt(5);
            var f = /^F([0-9]+)$/.exec(c);
            if (f && +f[1] >= 1 && +f[1] <= 24)
                return 0x6F + +f[1];
            switch (e.key) {
            case 'Tab':
                return 0x09;
            case 'Enter':
                return 0x0D;
            case 'Escape':
                return 0x1B;
            case ' ':
                return 0x20;
            case 'ArrowLeft':
                return 0x25;
            case 'ArrowUp':
                return 0x26;
            case 'ArrowRight':
                return 0x27;
            case 'ArrowDown':
                return 0x28;
            case 'ContextMenu':
                return 0x5D;
            }
            return c === 'Space' ? 0x20 : 0;
        },

        top : function() {
            var best = null;
            for (var k in WndWeb.dialogs) {
                var d = WndWeb.dialogs[k];
                if (!best || d.number > best.number)
                    best = d;
            }
            return best;
        },

        onKey : function(d, e) {
            if (d !== WndWeb.top() || e.ctrlKey || e.metaKey || e.isComposing)
                return;
            if (d.menu) {
                WndWeb.menuKey(d, e);
                return;
            }
            var vk = WndWeb.vkOf(e);
            if (!vk)
                return;
            var bDown = e.type === 'keydown';
            var bits =
                (bDown ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.repeat ? 8 : 0);
            WndWeb.taken = false;
            WndWeb.post([ 1, d.number, -1, vk, bits ]);
            if (WndWeb.taken) {
                e.preventDefault();
                e.stopPropagation();
                return;
            }
        },

        indexOf : function(d, node) {
            while (node && node !== d.client) {
                if (node.wndIndex !== undefined)
                    return node.wndIndex;
                node = node.parentNode;
            }
            return -1;
        },

        onMouse : function(d, e) {
            if (d !== WndWeb.top() || d.menu)
                return;
            var nMessage = 0;
            if (e.type === 'mousemove')
                nMessage = 0x200;
            else if (e.button === 0)
                nMessage = e.type === 'mousedown' ? 0x201 : 0x202;
            else if (e.button === 2)
                nMessage = e.type === 'mousedown' ? 0x204 : 0x205;
            if (!nMessage)
                return;
            var r = d.client.getBoundingClientRect();
            var x = Math.round((e.clientX - r.left) / WndWeb.fit) & 0xFFFF,
                y = Math.round((e.clientY - r.top) / WndWeb.fit) & 0xFFFF;
            WndWeb.post([ 3, d.number, WndWeb.indexOf(d, e.target), nMessage, (y << 16) | x ]);
        },

        openMenu : function(d, at) {
            if (d.menu || !d.items.length)
                return;
            var items = d.items.filter(function(it) { return !it.separator; });
            if (!items.length)
                return;
            var menu = document.createElement('div');
            menu.className = 'wnd-menu';
            menu.setAttribute('role', 'menu');
            var first = null, leading = true;
            d.items.forEach(function(it) {
                // The menu holds only the program's items, which begin with a separator.
                if (it.separator && leading)
                    return;
                leading = false;
                var el = document.createElement('div');
                if (it.separator) {
                    el.setAttribute('role', 'separator');
                } else {
                    el.setAttribute('role', 'menuitem');
                    el.tabIndex = -1;
                    WndWeb.setCaption(el, it.shown, it.mnemonic);
                    el.setAttribute('aria-label', it.spoken);
                    el.wndItem = it;
                    el.addEventListener('click', function() { WndWeb.chooseMenu(d, it); });
                    el.addEventListener('mousemove', function() { el.focus(); });
                    if (!first)
                        first = el;
                }
                menu.appendChild(el);
            });
            d.menuReturn = document.activeElement;
            d.menu = menu;
            d.el.appendChild(menu);
            if (!at) {
                var c = d.controls[d.focus];
                var r = (c && c.el.isConnected ? c.el : d.client).getBoundingClientRect();
                at = {x : r.left + r.width / 2, y : r.top + r.height / 2};
            }
            // A scaled dialog holds its menu in its own pixels, from its corner.
            var f = WndWeb.fit, box = f < 1 ? d.el.getBoundingClientRect() : {left : 0, top : 0};
            var w = menu.offsetWidth * f, h = menu.offsetHeight * f;
            menu.style.left = (Math.max(0, Math.min(at.x, innerWidth - w)) - box.left) / f + 'px';
            menu.style.top = (Math.max(0, Math.min(at.y, innerHeight - h)) - box.top) / f + 'px';
            first.focus();
        },

        closeMenu : function(d) {
            if (!d.menu)
                return;
            var menu = d.menu;
            d.menu = null;
            menu.remove();
            if (d.menuReturn && d.menuReturn.isConnected) {
                WndWeb.ownFocus = true;
                d.menuReturn.focus({preventScroll : true});
                WndWeb.ownFocus = false;
            }
        },

        chooseMenu : function(d, it) {
            WndWeb.closeMenu(d);
            WndWeb.post([ 5, d.number, -1, it.id, 0 ]);
        },

        menuKey : function(d, e) {
            if (e.type !== 'keydown') {
                e.preventDefault();
                return;
            }
            var items = Array.prototype.slice.call(d.menu.querySelectorAll('[role=menuitem]'));
            var at = items.indexOf(document.activeElement);
            var go = function(i) { items[(i + items.length) % items.length].focus(); };
            e.preventDefault();
            e.stopPropagation();
            switch (e.key) {
            case 'ArrowDown':
                go(at + 1);
                return;
            case 'ArrowUp':
                go(at - 1);
                return;
            case 'Home':
                go(0);
                return;
            case 'End':
                go(items.length - 1);
                return;
            case 'Enter':
            case ' ':
                if (at >= 0)
                    WndWeb.chooseMenu(d, items[at].wndItem);
                return;
            case 'Escape':
            case 'Tab':
            case 'F10':
            case 'ContextMenu':
            case 'Alt':
                WndWeb.closeMenu(d);
                return;
            }
            var ch = (e.key || '').toUpperCase();
            for (var i = 0; i < items.length; ++i) {
                if (items[i].wndItem.letter && items[i].wndItem.letter === ch) {
                    WndWeb.chooseMenu(d, items[i].wndItem);
                    return;
                }
            }
        },

        // The dialog's live region for its announcements, made with its status region so that a
        // screen reader knows it before the first news. It lies inside the dialog: outside an
        // open modal dialog the page is inert, and no screen reader hears it.
        newsOf : function(d) {
            if (!d.news) {
                d.news = document.createElement('div');
                d.news.className = 'wnd-news';
                d.news.setAttribute('aria-live', 'polite');
                d.el.appendChild(d.news);
            }
            return d.news;
        },

        // The owner of a dialog that closed takes the focus again, and a screen reader is told:
        // the owner comes back into its view with the focus already inside, which it takes
        // for the page changing, not for the focus moving. So the focus waits on the owner
        // itself until the screen reader has seen it back, a frame later, and then goes to the
        // control the dialog manager has; the keys meanwhile reach the owner as ever.
        focusBack : function(d) {
            WndWeb.ownFocus = true;
            d.el.focus({preventScroll : true});
            WndWeb.ownFocus = false;
            requestAnimationFrame(function() {
                setTimeout(function() {
                    if (WndWeb.dialogs[d.number] === d && WndWeb.top() === d && !d.menu &&
                        document.activeElement === d.el)
                        WndWeb.focus(d, d.focus);
                }, 0);
            });
        },

        // Puts the focus where the dialog manager has it: control nIndex, or the dialog itself.
        focus : function(d, nIndex) {
            var c = d.controls[nIndex];
            var el = c ? c.focusEl : d.el;
            if (document.activeElement === el)
                return;
            WndWeb.ownFocus = true;
            el.focus({preventScroll : true});
            WndWeb.ownFocus = false;
        },

        // A control whose rectangle lies within a group box goes inside its fieldset, so that the
        // box groups it for assistive technology too.
        place : function(d, c) {
            var g = null;
            if (c.kind !== 2) {
                for (var i = 0; i < d.groups.length; ++i) {
                    var b = d.groups[i];
                    if (c.x >= b.x && c.y >= b.y && c.x + c.w <= b.x + b.w &&
                        c.y + c.h <= b.y + b.h)
                        g = b;
                }
            }
            var parent = g ? g.el : d.client;
            c.el.style.left = (c.x - (g ? g.x : 0)) + 'px';
            c.el.style.top = (c.y - (g ? g.y : 0)) + 'px';
            // The first control in the template lies on top, as the dialog manager stacks them.
            var next = null;
            for (var n = parent.firstChild; n; n = n.nextSibling) {
                if (n.wndIndex !== undefined && n.wndIndex > c.index) {
                    next = n;
                    break;
                }
            }
            parent.insertBefore(c.el, next);
            c.el.style.zIndex = String(1000 - c.index);
        }
    },

    wnd_web_open__deps : [ '$WndWeb' ],
    wnd_web_open : function(nDialog, nOwner, nTemplate, pszCaption, pszFace, nPointSize, cx, cy) {
        if (!WndWeb.styled) {
            WndWeb.styled = true;
            var style = document.createElement('style');
            style.textContent = WndWeb.css;
            document.head.appendChild(style);
            WndWeb.watchScale();
            // A change of the window's size or of the phone's orientation refits at once.
            window.addEventListener('resize', function() {
                WndWeb.refit();
                WndWeb.checkScale();
                WndWeb.pump();
            });
        }
        var root = Module['wndRoot'] || document.body;
        var face = UTF8ToString(pszFace);
        var nPixels = Math.max(1, WndWeb.mulDiv(nPointSize, 96, 72));
        var font = nPixels + 'px "' + face + '"';
        var units = WndWeb.baseUnits(font);
        var el = document.createElement('dialog');
        el.className = 'wnd-dialog';
        el.wndTemplate = nTemplate;
        el.wndText = UTF8ToString(pszCaption);
        el.tabIndex = -1;
        var caption = document.createElement('div');
        caption.className = 'wnd-caption';
        caption.id = 'wnd-caption-' + nDialog;
        // The caption's icon opens the dialog's menu, by a click or a tap, as the system menu
        // opens from it on Windows; the keyboard has Shift+F10 and the Menu key.
        var icon = null;
        if (!nOwner && Module['wndIcon']) {
            icon = document.createElement('img');
            icon.className = 'wnd-icon';
            icon.srcset = Module['wndIcon'];
            icon.alt = '';
            icon.draggable = false;
            icon.setAttribute('aria-hidden', 'true');
            caption.appendChild(icon);
        }
        var title = document.createElement('span');
        title.textContent = UTF8ToString(pszCaption);
        caption.appendChild(title);
        el.setAttribute('aria-labelledby', caption.id);
        var close = document.createElement('div');
        close.className = 'wnd-close';
        close.textContent = '\u2715';
        close.setAttribute('aria-hidden', 'true');
        caption.appendChild(close);
        el.appendChild(caption);
        var client = document.createElement('div');
        client.className = 'wnd-client';
        client.style.font = font;
        client.style.width = WndWeb.mulDiv(cx, units.x, 4) + 'px';
        client.style.height = WndWeb.mulDiv(cy, units.y, 8) + 'px';
        el.appendChild(client);
        var d = {
            number : nDialog,
            owner : nOwner,
            el : el,
            client : client,
            title : title,
            units : units,
            controls : [],
            groups : [],
            items : [],
            focus : -1,
            menu : null,
            news : null
        };
        WndWeb.dialogs[nDialog] = d;

        close.addEventListener('click', function() {
            if (d === WndWeb.top())
                WndWeb.post([ 6, nDialog, -1, 0, 0 ]);
        });
        el.addEventListener('keydown', function(e) { WndWeb.onKey(d, e); });
        el.addEventListener('keyup', function(e) { WndWeb.onKey(d, e); });
        // Esc reaches the dialog manager as a key; the browser's own cancelling stays out of it.
        el.addEventListener('cancel', function(e) { e.preventDefault(); });
        ['mousemove', 'mousedown', 'mouseup'].forEach(function(
            type) { client.addEventListener(type, function(e) { WndWeb.onMouse(d, e); }); });
        if (icon) {
            icon.addEventListener('click', function() {
                if (d !== WndWeb.top())
                    return;
                if (d.menu) {
                    WndWeb.closeMenu(d);
                    return;
                }
                var r = icon.getBoundingClientRect();
                WndWeb.openMenu(d, {x : r.left, y : r.bottom});
            });
        }
        el.addEventListener('mousedown', function(e) {
            // The press that a long press ends with leaves the menu it opened as it is.
            if (d.longPressed) {
                e.preventDefault();
                return;
            }
            if (d.menu && !d.menu.contains(e.target) && e.target !== icon)
                WndWeb.closeMenu(d);
            // A press beside the buttons and boxes, or on a box that is off, leaves the focus
            // where it is, as the dialog manager keeps it; the browser would give it to the
            // dialog itself.
            var ctl = e.target.closest('button, .wnd-check, .wnd-menu');
            var box = ctl && ctl.querySelector('input');
            if (!ctl || (box && box.disabled))
                e.preventDefault();
        });
        // A long press on the table opens its menu, where the browser sends no contextmenu of
        // its own for one; the tap that may end it does nothing more.
        var press = null;
        el.addEventListener('pointerdown', function(e) {
            d.longPressed = false;
            if (e.pointerType === 'mouse' || !e.isPrimary || d.menu || d !== WndWeb.top())
                return;
            var at = {x : e.clientX, y : e.clientY};
            press = {
                x : at.x,
                y : at.y,
                timer : setTimeout(function() {
                    press = null;
                    if (d === WndWeb.top() && !d.menu) {
                        d.longPressed = true;
                        WndWeb.openMenu(d, at);
                    }
                }, 500)
            };
        });
        var endPress = function() {
            if (press)
                clearTimeout(press.timer);
            press = null;
        };
        el.addEventListener('pointermove', function(e) {
            if (press && Math.abs(e.clientX - press.x) + Math.abs(e.clientY - press.y) > 10)
                endPress();
        });
        el.addEventListener('pointerup', endPress);
        el.addEventListener('pointercancel', endPress);
        el.addEventListener('click', function(e) {
            if (d.longPressed) {
                d.longPressed = false;
                e.preventDefault();
                e.stopPropagation();
            }
        }, true);
        el.addEventListener('contextmenu', function(e) {
            e.preventDefault();
            if (d === WndWeb.top() && !d.menu) {
                var fromMouse = e.button === 2 && (e.clientX || e.clientY);
                WndWeb.openMenu(d, fromMouse ? {x : e.clientX, y : e.clientY} : null);
            }
        });
        el.addEventListener('focusin', function(e) {
            if (WndWeb.ownFocus || d.menu)
                return;
            var nIndex = WndWeb.indexOf(d, e.target);
            if (nIndex >= 0 && nIndex !== d.focus) {
                d.focus = nIndex;
                WndWeb.post([ 4, nDialog, nIndex, 0, 0 ]);
            }
        });
        root.appendChild(el);
        el.showModal();
        // The news of the dialogs below is over: a screen reader would hear it again when they
        // come back into its view.
        for (var k in WndWeb.dialogs) {
            var o = WndWeb.dialogs[k];
            while (o !== d && o.news && o.news.firstChild)
                o.news.removeChild(o.news.firstChild);
        }
        WndWeb.refit();
        if (!WndWeb.scale)
            WndWeb.scale = WndWeb.currentScale();
        if (!WndWeb.painted) {
            requestAnimationFrame(function() {
                WndWeb.painted = true;
                if (Module['onDialogShown'])
                    Module['onDialogShown']();
            });
        }
    },

    wnd_web_close__deps : [ '$WndWeb' ],
    wnd_web_close : function(nDialog) {
        var d = WndWeb.dialogs[nDialog];
        if (!d)
            return;
        delete WndWeb.dialogs[nDialog];
        WndWeb.closeMenu(d);
        var owner = WndWeb.dialogs[d.owner];
        var bFocused = d.el.contains(document.activeElement);
        // Closing gives the focus back to where it was in the owner.
        d.el.close();
        d.el.remove();
        WndWeb.queue = WndWeb.queue.filter(function(ev) { return ev[1] !== nDialog; });
        if (owner && bFocused)
            WndWeb.focusBack(owner);
        WndWeb.refit();
    },

    wnd_web_client__deps : [ '$WndWeb' ],
    wnd_web_client : function(nDialog, pSize) {
        var d = WndWeb.dialogs[nDialog];
        HEAP32[pSize >> 2] = d ? d.client.offsetWidth : 0;
        HEAP32[(pSize >> 2) + 1] = d ? d.client.offsetHeight : 0;
    },

    wnd_web_add__deps : [ '$WndWeb', 'wnd_web_enable' ],
    wnd_web_add : function(nDialog, nIndex, nKind, pszText, pszShown, nMnemonic, pszSpoken, x, y,
                           cx, cy, nFlags) {
        var d = WndWeb.dialogs[nDialog];
        if (!d)
            return;
        var u = d.units, mulDiv = WndWeb.mulDiv;
        var text = UTF8ToString(pszText);
        var shown = UTF8ToString(pszShown), spoken = UTF8ToString(pszSpoken);
        var c = {
            index : nIndex,
            kind : nKind,
            x : mulDiv(x, u.x, 4),
            y : mulDiv(y, u.y, 8),
            w : mulDiv(cx, u.x, 4),
            h : mulDiv(cy, u.y, 8),
            image : 0,
            imageScale : 0
        };
        var el;
        switch (nKind) {
        case 0:  // push button
            el = document.createElement('button');
            el.type = 'button';
            el.className = 'wnd-ctl wnd-push' + (nFlags & 4 ? ' wnd-default' : '');
            WndWeb.setCaption(el, shown, nMnemonic);
            el.addEventListener('click', function() { WndWeb.post([ 2, nDialog, nIndex, 0, 0 ]); });
            c.focusEl = el;
            break;
        case 1:  // check box
            el = document.createElement('label');
            el.className = 'wnd-ctl wnd-check';
            var box = document.createElement('input');
            box.type = 'checkbox';
            el.appendChild(box);
            c.caption = document.createElement('span');
            WndWeb.setCaption(c.caption, shown, nMnemonic);
            el.appendChild(c.caption);
            if (spoken)
                box.setAttribute('aria-label', spoken);
            box.addEventListener('click', function() {
                WndWeb.post([ 2, nDialog, nIndex, box.checked ? 1 : 0, 0 ]);
            });
            c.input = box;
            c.focusEl = box;
            break;
        case 2:  // group box
            el = document.createElement('fieldset');
            el.className = 'wnd-ctl wnd-group';
            // The box is named by its title, which screen readers otherwise read twice: as the
            // group's name and as the legend's text inside it.
            var legend = document.createElement('legend');
            WndWeb.setCaption(legend, shown, nMnemonic);
            legend.setAttribute('aria-hidden', 'true');
            el.appendChild(legend);
            if (spoken)
                el.setAttribute('aria-label', spoken);
            var frame = document.createElement('div');
            frame.className = 'wnd-frame';
            frame.style.top = Math.floor(u.y / 2) + 'px';
            el.appendChild(frame);
            c.caption = legend;
            d.groups.push(c);
            break;
        case 3:  // text
            el = document.createElement('div');
            el.className = 'wnd-ctl wnd-text' + (nFlags & 8 ? ' wnd-sunken' : '');
            el.textContent = shown;
            break;
        default:  // image or icon: a canvas, which shows nothing until it has an image
            el = document.createElement('canvas');
            el.className = 'wnd-ctl wnd-image';
            el.width = 0;
            el.height = 0;
            el.setAttribute('role', 'img');
            break;
        }
        el.wndIndex = nIndex;
        el.wndText = text;
        c.spoken = spoken;
        c.el = el;
        if (nKind !== 4 && nKind !== 5) {
            el.style.width = c.w + 'px';
            el.style.height = c.h + 'px';
        }
        if (!(nFlags & 2))
            el.style.display = 'none';
        d.controls[nIndex] = c;
        WndWeb.place(d, c);
        if (nKind === 2) {
            d.controls.forEach(function(o) {
                if (o !== c && o.kind !== 2)
                    WndWeb.place(d, o);
            });
        }
        if (!(nFlags & 1))
            _wnd_web_enable(nDialog, nIndex, 0);
    },

    wnd_web_caption__deps : [ '$WndWeb' ],
    wnd_web_caption : function(nDialog, pszText) {
        var d = WndWeb.dialogs[nDialog];
        if (d)
            d.el.wndText = d.title.textContent = UTF8ToString(pszText);
    },

    wnd_web_text__deps : [ '$WndWeb' ],
    wnd_web_text : function(nDialog, nIndex, pszText, pszShown, nMnemonic, pszSpoken) {
        var d = WndWeb.dialogs[nDialog];
        var c = d && d.controls[nIndex];
        if (!c)
            return;
        var shown = UTF8ToString(pszShown), spoken = UTF8ToString(pszSpoken);
        c.el.wndText = UTF8ToString(pszText);
        c.spoken = spoken;
        if (c.kind === 3) {
            var lines = c.lines || c.el;
            if (lines.textContent !== shown)
                lines.textContent = shown;
            if (d.status === c && c.el.getAttribute('aria-label') !== spoken)
                c.el.setAttribute('aria-label', spoken);
        } else if (c.kind === 0) {
            WndWeb.setCaption(c.el, shown, nMnemonic);
        } else if (c.caption) {
            WndWeb.setCaption(c.caption, shown, nMnemonic);
            if (c.input && spoken)
                c.input.setAttribute('aria-label', spoken);
            if (c.kind === 2 && spoken)
                c.el.setAttribute('aria-label', spoken);
            else if (c.kind === 2)
                c.el.removeAttribute('aria-label');
        }
    },

    wnd_web_enable__deps : [ '$WndWeb' ],
    wnd_web_enable : function(nDialog, nIndex, bEnable) {
        var d = WndWeb.dialogs[nDialog];
        var c = d && d.controls[nIndex];
        if (!c)
            return;
        var target = c.input || c.el;
        if (c.kind === 0 || c.kind === 1) {
            target.disabled = !bEnable;
        } else if (bEnable) {
            target.removeAttribute('aria-disabled');
        } else {
            target.setAttribute('aria-disabled', 'true');
        }
    },

    wnd_web_check__deps : [ '$WndWeb' ],
    wnd_web_check : function(nDialog, nIndex, bChecked) {
        var d = WndWeb.dialogs[nDialog];
        var c = d && d.controls[nIndex];
        if (c && c.input)
            c.input.checked = !!bChecked;
    },

    wnd_web_pushed__deps : [ '$WndWeb' ],
    wnd_web_pushed : function(nDialog, nIndex, bPushed) {
        var d = WndWeb.dialogs[nDialog];
        var c = d && d.controls[nIndex];
        if (c)
            c.el.classList.toggle('wnd-pushed', !!bPushed);
    },

    wnd_web_default__deps : [ '$WndWeb' ],
    wnd_web_default : function(nDialog, nIndex) {
        var d = WndWeb.dialogs[nDialog];
        if (!d)
            return;
        d.controls.forEach(function(c) {
            if (c.kind === 0)
                c.el.classList.toggle('wnd-default', c.index === nIndex);
        });
    },

    wnd_web_focus__deps : [ '$WndWeb' ],
    wnd_web_focus : function(nDialog, nIndex) {
        var d = WndWeb.dialogs[nDialog];
        if (!d)
            return;
        d.focus = nIndex;
        if (!d.menu)
            WndWeb.focus(d, nIndex);
    },

    wnd_web_name__deps : [ '$WndWeb' ],
    wnd_web_name : function(nDialog, nIndex, pszName) {
        var d = WndWeb.dialogs[nDialog];
        var c = d && d.controls[nIndex];
        if (!c)
            return;
        var name = UTF8ToString(pszName);
        var target = c.input || c.el;
        if (target.getAttribute('aria-label') === name)
            return;
        if (name)
            target.setAttribute('aria-label', name);
        else
            target.removeAttribute('aria-label');
    },

    wnd_web_description__deps : [ '$WndWeb' ],
    wnd_web_description : function(nDialog, nIndex, pszDescription) {
        var d = WndWeb.dialogs[nDialog];
        var c = d && d.controls[nIndex];
        if (!d || (nIndex >= 0 && !c))
            return;
        var target = c ? c.input || c.el : d.el;
        var text = UTF8ToString(pszDescription);
        if (text)
            target.setAttribute('aria-description', text);
        else
            target.removeAttribute('aria-description');
    },

    wnd_web_status__deps : [ '$WndWeb' ],
    wnd_web_status : function(nDialog, nIndex) {
        var d = WndWeb.dialogs[nDialog];
        var c = d && d.controls[nIndex];
        if (!c)
            return;
        // The message area is the dialog's status region, and says what the dialog is about.
        // It never speaks by itself: what changes on it is news, which the program announces
        // with what else changed (the cards). Its live setting is made once, here, as a screen
        // reader may keep the first it saw.
        c.el.setAttribute('role', 'status');
        c.el.setAttribute('aria-live', 'off');
        // Read as one line, as the window layer hands it, where the screen shows its lines; the
        // lines themselves are for the eye, or a screen reader reading the dialog that holds
        // the region would say the message twice, once as its text and once as its description.
        c.el.setAttribute('aria-label', c.spoken);
        c.lines = document.createElement('span');
        c.lines.setAttribute('aria-hidden', 'true');
        c.lines.textContent = c.el.textContent;
        c.el.textContent = '';
        c.el.appendChild(c.lines);
        c.el.id = 'wnd-status-' + nDialog + '-' + nIndex;
        d.el.setAttribute('aria-describedby', c.el.id);
        d.status = c;
        WndWeb.newsOf(d);
    },

    wnd_web_tooltip__deps : [ '$WndWeb' ],
    wnd_web_tooltip : function(nDialog, nIndex, pszText) {
        var d = WndWeb.dialogs[nDialog];
        var c = d && d.controls[nIndex];
        if (c)
            c.el.title = UTF8ToString(pszText);
    },

    wnd_web_announce__deps : [ '$WndWeb' ],
    wnd_web_announce : function(nDialog, pszText) {
        var d = WndWeb.dialogs[nDialog];
        if (!d)
            return;
        var news = WndWeb.newsOf(d);
        var p = document.createElement('p');
        p.textContent = UTF8ToString(pszText);
        while (news.firstChild)
            news.removeChild(news.firstChild);
        news.appendChild(p);
    },

    wnd_web_menu__deps : [ '$WndWeb' ],
    wnd_web_menu : function(nDialog, bSeparator, nID, pszShown, nMnemonic, chMnemonic,
                            pszSpoken) {
        var d = WndWeb.dialogs[nDialog];
        if (d)
            d.items.push({
                separator : !!bSeparator,
                id : nID,
                shown : UTF8ToString(pszShown),
                mnemonic : nMnemonic,
                letter : chMnemonic ? String.fromCharCode(chMnemonic) : '',
                spoken : UTF8ToString(pszSpoken)
            });
    },

    wnd_web_open_menu__deps : [ '$WndWeb' ],
    wnd_web_open_menu : function(nDialog) {
        var d = WndWeb.dialogs[nDialog];
        if (d)
            WndWeb.openMenu(d, null);
    },

    wnd_web_scale__deps : [ '$WndWeb' ],
    wnd_web_scale : function() {
        if (!WndWeb.scale)
            WndWeb.scale = WndWeb.currentScale();
        return WndWeb.scale;
    },

    wnd_web_define__deps : [ '$WndWeb' ],
    wnd_web_define : function(nImage, nScale, pPixels, nWidth, nHeight, nLogicalWidth,
                              nLogicalHeight) {
        var canvas = document.createElement('canvas');
        canvas.width = nWidth;
        canvas.height = nHeight;
        var ctx = canvas.getContext('2d');
        var data = ctx.createImageData(nWidth, nHeight);
        var out = data.data, n = nWidth * nHeight, at = pPixels >> 2;
        for (var i = 0, j = 0; i < n; ++i, j += 4) {
            var p = HEAPU32[at + i];
            out[j] = (p >>> 16) & 255;
            out[j + 1] = (p >>> 8) & 255;
            out[j + 2] = p & 255;
            out[j + 3] = p >>> 24;
        }
        ctx.putImageData(data, 0, 0);
        canvas.wndWidth = nLogicalWidth;
        canvas.wndHeight = nLogicalHeight;
        WndWeb.images[nImage + '@' + nScale] = canvas;
    },

    wnd_web_image__deps : [ '$WndWeb' ],
    wnd_web_image : function(nDialog, nIndex, nImage) {
        var d = WndWeb.dialogs[nDialog];
        var c = d && d.controls[nIndex];
        if (!c)
            return;
        var nScale = WndWeb.scale || WndWeb.currentScale();
        var src = nImage ? WndWeb.images[nImage + '@' + nScale] : null;
        // The same image again changes nothing on the screen.
        if (c.image === nImage && c.imageScale === nScale)
            return;
        c.image = src ? nImage : 0;
        c.imageScale = nScale;
        var el = c.el;
        if (!src) {
            // A place made ready keeps its buffer, cleared; others have none.
            if (el.width)
                el.getContext('2d').clearRect(0, 0, el.width, el.height);
            return;
        }
        // Shown at the image's own size in CSS pixels, from the control's top-left corner.
        el.width = src.width;
        el.height = src.height;
        el.style.width = src.wndWidth + 'px';
        el.style.height = src.wndHeight + 'px';
        el.getContext('2d').drawImage(src, 0, 0);
    },

    wnd_web_prime__deps : [ '$WndWeb' ],
    wnd_web_prime : function(nDialog, nImage) {
        var d = WndWeb.dialogs[nDialog];
        var src = d && WndWeb.images[nImage + '@' + (WndWeb.scale || WndWeb.currentScale())];
        if (!src)
            return;
        d.controls.forEach(function(c) {
            if (c.kind !== 4 || c.image || c.el.width)
                return;
            c.el.width = src.width;
            c.el.height = src.height;
            c.el.style.width = src.wndWidth + 'px';
            c.el.style.height = src.wndHeight + 'px';
            c.el.getContext('2d').clearRect(0, 0, src.width, src.height);
        });
    },

    wnd_web_wait__deps : [ '$WndWeb' ],
    wnd_web_wait : function(pEvent, bIdle) {
        return Asyncify.handleSleep(function(wakeUp) {
            WndWeb.waiting = {ptr : pEvent, idle : bIdle, wake : wakeUp};
            WndWeb.pump();
        });
    },

    wnd_web_key_taken__deps : [ '$WndWeb' ],
    wnd_web_key_taken : function(bTaken) { WndWeb.taken = !!bTaken; }
};

mergeInto(LibraryManager.library, LibraryWndWeb);
