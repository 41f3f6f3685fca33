// Sound in a browser: every sound context the game opens is known here, to wake them on
// a touch and quiet them when the game ends.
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

// Browsers let sound start only inside the handler of a touch, click or key (Safari
// only inside the touch's own), and stop it when the page is put away.
export function wakeSound() {
    for (const context of audioContexts) {
        if (context.state !== 'running' && context.state !== 'closed') {
            context.resume().catch(() => {});
        }
    }
}

export function quietSound() {
    for (const context of audioContexts) {
        context.close().catch(() => {});
    }
}
