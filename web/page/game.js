// Starting the game once the player has clicked, tapped or pressed a key (browsers keep
// sound off until then), and what the game leaves on the page when it ends or fails.
import {quietSound} from './sound.js';

const root = document.documentElement;
const canvas = document.getElementById('canvas');
const start = document.getElementById('start');
const prompt = document.getElementById('prompt');
const message = document.getElementById('message');
const messageText = document.getElementById('message-text');
const thanks = document.getElementById('thanks');

// loaded: every file start-up needs is here; wanted: the player asked to start; running:
// the game has started; ended: it has stopped; firstFrameUp: its first frame is shown.
export const game = {loaded: false, wanted: false, running: false, ended: false, firstFrameUp: false};
// Called once the game's first frame is up, and as it ends.
const firstFrameListeners = [];
const endListeners = [];
export const onFirstFrame = (listener) => firstFrameListeners.push(listener);
export const onGameOver = (listener) => endListeners.push(listener);

export function run() {
    if (game.running || !game.loaded || !game.wanted) {
        return;
    }
    game.running = true;
    start.hidden = true;
    canvas.focus();
    performance.mark('brindlewick-main');
    Module.callMain([]);
    // The game is running: the title's files and the rest come once its first frame is
    // up (the game's own pass comes first in the frame), so nothing shares the line
    // with start-up's files until then.
    requestAnimationFrame(() => {
        game.firstFrameUp = true;
        firstFrameListeners.forEach((listener) => listener());
    });
}

export function want(event) {
    if (game.wanted) {
        return;
    }
    event.preventDefault();
    game.wanted = true;
    prompt.textContent = 'Starting…';
    window.removeEventListener('keydown', want);
    run();
}

export function showPrompt() {
    if (!game.wanted) {
        prompt.textContent = root.classList.contains('touch') ? 'Tap to start'
            : 'Click or press a key to start';
    }
}

export function waitForThePlayer() {
    start.addEventListener('click', want);
    window.addEventListener('keydown', want);
    showPrompt();
    prompt.hidden = false;
    document.getElementById('again').addEventListener('click', () => window.location.reload());
}

export function showMessage(text) {
    messageText.textContent = text;
    message.hidden = false;
}

export function gameOver() {
    endListeners.forEach((listener) => listener());
    game.ended = true;
    quietSound();
}

// The game ended by itself (status 0: the page's closing screen) or with a message.
export function gameEnded(exitStatus) {
    gameOver();
    if (exitStatus === 0) {
        thanks.hidden = false;
    }
}
