'use strict';
// The page around the game: fits the 1024x768 picture into the tab, shows the data's
// progress, starts the game once the player has clicked or pressed a key (browsers keep
// sound off until then), asks for full screen, and shows what the game leaves behind
// when it ends or fails.
(function () {
    const GAME_WIDTH = 1024;
    const GAME_HEIGHT = 768;

    const stage = document.getElementById('stage');
    const canvas = document.getElementById('canvas');
    const start = document.getElementById('start');
    const progressFill = document.getElementById('progress-fill');
    const status = document.getElementById('status');
    const prompt = document.getElementById('prompt');
    const message = document.getElementById('message');
    const messageText = document.getElementById('message-text');
    const thanks = document.getElementById('thanks');

    // Every sound context the game opens, to quiet them when it ends.
    const audioContexts = [];
    const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
    if (NativeAudioContext) {
        window.AudioContext = class extends NativeAudioContext {
            constructor(...options) {
                super(...options);
                audioContexts.push(this);
            }
        };
        window.webkitAudioContext = window.AudioContext;
    }

    // The largest size that fits, keeping the shape; black bars fill the rest. At a
    // whole number of screen pixels per game pixel the picture is drawn without blur.
    function fit() {
        const box = stage.getBoundingClientRect();
        const scale = Math.max(Math.min(box.width / GAME_WIDTH, box.height / GAME_HEIGHT), 0.1);
        stage.style.setProperty('--game-width', GAME_WIDTH * scale + 'px');
        stage.style.setProperty('--game-height', GAME_HEIGHT * scale + 'px');
        const devicePixels = scale * (window.devicePixelRatio || 1);
        canvas.classList.toggle('whole', Math.abs(devicePixels - Math.round(devicePixels)) < 1e-3);
    }
    window.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', fit);
    fit();

    // The page owns full screen: only a key press may ask for it, so the game's own
    // switch would come too late.
    window.addEventListener('keydown', (event) => {
        const ctrlF = event.ctrlKey && !event.altKey && event.code === 'KeyF';
        const altEnter = event.altKey && !event.ctrlKey && event.key === 'Enter';
        if (!ctrlF && !altEnter) {
            return;
        }
        event.preventDefault();
        event.stopPropagation();
        if (document.fullscreenElement) {
            document.exitFullscreen();
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen().catch(() => {});
        }
    }, true);

    let loaded = false;
    let wanted = false;
    let running = false;

    function run() {
        if (running || !loaded || !wanted) {
            return;
        }
        running = true;
        start.hidden = true;
        canvas.focus();
        Module.callMain([]);
    }

    function want(event) {
        if (wanted) {
            return;
        }
        event.preventDefault();
        wanted = true;
        prompt.textContent = 'Starting…';
        window.removeEventListener('keydown', want);
        run();
    }
    start.addEventListener('click', want);
    window.addEventListener('keydown', want);

    function showMessage(text) {
        messageText.textContent = text;
        message.hidden = false;
    }

    function quietSound() {
        for (const context of audioContexts) {
            context.close().catch(() => {});
        }
    }

    window.Module = {
        canvas: canvas,
        print: (text) => console.log(text),
        // The game's own notices; a fatal one also comes on the page.
        printErr: (text) => console.warn(text),
        setStatus: (text) => {
            const part = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
            if (part) {
                const share = Number(part[1]) / Number(part[2]);
                progressFill.style.width = (100 * share).toFixed(1) + '%';
                status.textContent = 'Loading ' + Math.round(100 * share) + '%';
            }
        },
        onRuntimeInitialized: () => {
            loaded = true;
            progressFill.style.width = '100%';
            status.textContent = 'Ready';
            prompt.hidden = false;
            run();
        },
        onGameMessage: (text) => showMessage(text),
        onGameEnd: (exitStatus) => {
            quietSound();
            if (exitStatus === 0) {
                thanks.hidden = false;
            }
        },
        onAbort: (what) => {
            quietSound();
            showMessage('The game stopped: ' + what);
        },
    };
    prompt.hidden = false;

    document.getElementById('again').addEventListener('click', () => window.location.reload());
})();
