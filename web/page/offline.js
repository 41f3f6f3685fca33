// Playing with no network.

// A copy of every file of the page, kept by sw.js. A newer copy the worker has made
// takes over only once each open page says it has all the files it needs, so no
// page ever loads some files of one version and some of another. A page says so to
// the newer copy however it finds it: being made as it looks (another tab may have
// started it), made already and waiting, or started later.
export function keepOfflineCopy() {
    if (!('serviceWorker' in navigator)) {
        return;
    }
    navigator.serviceWorker.register('sw.js').then((registration) => {
        if (!registration.installing && !registration.waiting && !registration.active) {
            offlineCopyFailed('none was made');
        }
        watchOfflineCopy(registration.installing || registration.waiting);
        registration.addEventListener('updatefound', () => watchOfflineCopy(registration.installing));
    }).catch((error) => offlineCopyFailed(error.message));
}

function watchOfflineCopy(worker) {
    if (!worker) {
        return;
    }
    let made = false;
    const look = () => {
        if (worker.state === 'installed') {
            made = true;
            worker.postMessage('loaded');
        } else if (worker.state === 'redundant' && !made) {
            offlineCopyFailed('a file could not be copied');
        }
    };
    worker.addEventListener('statechange', look);
    look();
}

// Told once, in a corner, and gone again by itself: the game plays on as it was.
function offlineCopyFailed(why) {
    console.warn(`The copy for playing offline is not made or up to date: ${why}`);
    if (document.getElementById('offline-note')) {
        return;
    }
    // Beside the key list where it shows (over it, it would hide the keys); where it
    // does not (a touch screen), in a corner of the page.
    const controls = document.getElementById('controls');
    const inList = controls && getComputedStyle(controls).display !== 'none';
    const note = document.createElement(inList ? 'li' : 'p');
    note.id = 'offline-note';
    note.setAttribute('role', 'status');
    note.textContent = 'This game will not play offline: its files could not be saved.';
    (inList ? controls : document.body).appendChild(note);
}
