// Full screen, which the page owns: the game's own switch would come too late.
const root = document.documentElement;
const stage = document.getElementById('stage');
const fullScreenButton = document.getElementById('full-screen');

function fullScreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
}

// With touch controls the whole page goes full screen, so they come along.
export function toggleFullScreen() {
    if (fullScreenElement()) {
        (document.exitFullscreen || document.webkitExitFullscreen).call(document);
        return;
    }
    const target = root.classList.contains('touch') ? root : stage;
    const request = target.requestFullscreen || target.webkitRequestFullscreen;
    if (request) {
        Promise.resolve(request.call(target)).catch(() => {});
    }
}

export function offerFullScreen() {
    // Where the browser has no full screen (an iPhone's), the page fills the view as it
    // is and offers no button.
    fullScreenButton.hidden = !(document.fullscreenEnabled || document.webkitFullscreenEnabled);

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
        toggleFullScreen();
    }, true);
}
