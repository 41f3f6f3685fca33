// Buttons to play with on a touch screen: each presses the key it stands for.
import {fit} from './layout.js';
import {toggleFullScreen} from './fullScreen.js';
import {game, onGameOver, showPrompt, want} from './game.js';
import {wakeSound} from './sound.js';

const root = document.documentElement;
const touchPanel = document.getElementById('touch');
const fullScreenButton = document.getElementById('full-screen');

// Each button holds its key while at least one finger is on it. A finger that slides
// off lets go; one that slides onto a button for steering or firing holds that.
const fingers = new Map(); // touch identifier -> the button under it, or null
const holders = new Map(); // button -> how many fingers hold it

function sendKey(button, down) {
    const key = button.dataset.key;
    if (key && game.running && !game.ended) {
        Module.ccall('brindlewick_touch_key', 'number', ['string', 'number'], [key, down ? 1 : 0]);
    }
}

function hold(button) {
    const count = (holders.get(button) || 0) + 1;
    holders.set(button, count);
    if (count === 1) {
        button.classList.add('down');
        sendKey(button, true);
    }
}

function letGo(button) {
    const count = (holders.get(button) || 0) - 1;
    if (count > 0) {
        holders.set(button, count);
        return;
    }
    holders.delete(button);
    button.classList.remove('down');
    sendKey(button, false);
}

// A lost touch, a hidden page, a keyboard taking over: nothing stays held.
export function letGoOfAll() {
    for (const button of [...holders.keys()]) {
        holders.set(button, 1);
        letGo(button);
    }
    fingers.clear();
}

function buttonAt(touch) {
    const found = document.elementFromPoint(touch.clientX, touch.clientY);
    const button = found && found.closest('button');
    return button && touchPanel.contains(button) && !button.hidden ? button : null;
}

// Shown on the first touch, and from the start where the main pointer is a finger;
// gone again when a key is pressed or a pad is used.
function showTouch(shown) {
    if (root.classList.contains('touch') === shown) {
        return;
    }
    letGoOfAll();
    root.classList.toggle('touch', shown);
    showPrompt();
    fit();
    if (shown) {
        requestAnimationFrame(watchPads);
    }
}

function padInUse() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    return Array.from(pads).some((pad) => pad && (pad.buttons.some((button) => button.pressed) ||
                                                  pad.axes.some((axis) => Math.abs(axis) > 0.5)));
}

function watchPads() {
    if (!root.classList.contains('touch')) {
        return;
    }
    if (padInUse()) {
        showTouch(false);
        return;
    }
    requestAnimationFrame(watchPads);
}

export function offerTouchControls() {
    touchPanel.addEventListener('touchstart', (event) => {
        // No scrolling, zooming, long-press menu, or mouse events made up from the touch.
        event.preventDefault();
        wakeSound();
        for (const touch of event.changedTouches) {
            const button = buttonAt(touch);
            fingers.set(touch.identifier, button);
            if (button) {
                hold(button);
            }
        }
    }, {passive: false});

    touchPanel.addEventListener('touchmove', (event) => {
        event.preventDefault();
        for (const touch of event.changedTouches) {
            const was = fingers.get(touch.identifier) || null;
            let now = buttonAt(touch);
            if (now === was) {
                continue;
            }
            if (was) {
                letGo(was);
            }
            if (now && !now.classList.contains('held')) {
                now = null;
            }
            if (now) {
                hold(now);
            }
            fingers.set(touch.identifier, now);
        }
    }, {passive: false});

    touchPanel.addEventListener('touchend', (event) => {
        event.preventDefault();
        // The end of a touch is what lets a page start sound and go full screen.
        wakeSound();
        if (!game.wanted) {
            want(event);
        }
        for (const touch of event.changedTouches) {
            const button = fingers.get(touch.identifier) || null;
            fingers.delete(touch.identifier);
            if (!button) {
                continue;
            }
            letGo(button);
            if (button === fullScreenButton) {
                toggleFullScreen();
            }
        }
    }, {passive: false});

    touchPanel.addEventListener('touchcancel', letGoOfAll);
    document.addEventListener('visibilitychange', () => document.hidden && letGoOfAll());
    window.addEventListener('blur', letGoOfAll);
    window.addEventListener('pagehide', letGoOfAll);

    // A click with no touch before it (a screen reader's, a mouse's): one press.
    touchPanel.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (!button || holders.has(button)) {
            return;
        }
        wakeSound();
        if (!game.wanted) {
            want(event);
        }
        if (button === fullScreenButton) {
            toggleFullScreen();
            return;
        }
        sendKey(button, true);
        sendKey(button, false);
    });

    window.addEventListener('touchstart', () => showTouch(true), {capture: true, passive: true});
    window.addEventListener('keydown', (event) => event.isTrusted && showTouch(false), true);
    window.addEventListener('gamepadconnected', () => showTouch(false));
    // Taps on the picture stay the game's clicks, but never select, zoom or open a menu.
    document.addEventListener('contextmenu', (event) => {
        if (root.classList.contains('touch')) {
            event.preventDefault();
        }
    });
    // Safari's pinch, which it does not leave to touch-action.
    document.addEventListener('gesturestart', (event) => event.preventDefault());
    if (window.matchMedia('(pointer: coarse)').matches) {
        showTouch(true);
    }
    onGameOver(letGoOfAll);
}
