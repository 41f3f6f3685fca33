// The page around the game: fits the 1024x768 picture into the tab, shows the data's
// progress, starts the game once the player has clicked, tapped or pressed a key
// (browsers keep sound off until then), asks for full screen, shows buttons to play
// with on a touch screen, keeps a copy of itself for playing with no network, and shows
// what the game leaves behind when it ends or fails. Each of those is a module of
// page/; this one sets them going, links the licences of what the page carries, and
// hands the game (window.Module) what it calls.
import './page/sound.js';
import {offerFullScreen} from './page/fullScreen.js';
import {gameEnded, gameOver, showMessage, waitForThePlayer} from './page/game.js';
import {keepFitting} from './page/layout.js';
import {fileArrives, fileComing, instantiateProgram, runtimeInitialized, startLoading}
    from './page/loading.js';
import {offerTouchControls} from './page/touch.js';

// The page's script runs: the note for a page whose script cannot goes.
document.getElementById('no-script').remove();
// The licences open beside the game; following the link on the start screen does not
// start it.
for (const link of document.querySelectorAll('a.licences')) {
    link.addEventListener('click', (event) => event.stopPropagation());
}
keepFitting();
offerFullScreen();
waitForThePlayer();
offerTouchControls();
startLoading();

window.Module = {
    canvas: document.getElementById('canvas'),
    instantiateWasm: instantiateProgram,
    fileComing,
    fileArrives,
    print: (text) => console.log(text),
    // The game's own notices; a fatal one also comes on the page.
    printErr: (text) => console.warn(text),
    onRuntimeInitialized: runtimeInitialized,
    onGameMessage: (text) => showMessage(text),
    onGameEnd: gameEnded,
    onAbort: (what) => {
        gameOver();
        showMessage('The game stopped: ' + what);
    },
};
