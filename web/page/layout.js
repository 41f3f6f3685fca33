// The game's picture in the tab: 1024x768, as large as fits.
const GAME_WIDTH = 1024;
const GAME_HEIGHT = 768;
const stage = document.getElementById('stage');
const canvas = document.getElementById('canvas');

// The largest size that fits, keeping the shape; black bars fill the rest. At a
// whole number of screen pixels per game pixel the picture is drawn without blur.
export function fit() {
    const box = stage.getBoundingClientRect();
    const scale = Math.max(Math.min(box.width / GAME_WIDTH, box.height / GAME_HEIGHT), 0.1);
    stage.style.setProperty('--game-width', GAME_WIDTH * scale + 'px');
    stage.style.setProperty('--game-height', GAME_HEIGHT * scale + 'px');
    const devicePixels = scale * (window.devicePixelRatio || 1);
    canvas.classList.toggle('whole', Math.abs(devicePixels - Math.round(devicePixels)) < 1e-3);
}

export function keepFitting() {
    window.addEventListener('resize', fit);
    new ResizeObserver(fit).observe(stage);
    fit();
}
