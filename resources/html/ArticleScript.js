(function () {
    'use strict';
    window.getHeight = function () {
        var content = document.getElementById('article-text-view-content');
        if (!content) return;
        var height = Math.max(content.scrollHeight, content.offsetHeight);
        var frame = document.createElement('IFRAME');
        frame.setAttribute('src', 'articlewebview://articleheight%7C%7C' + height);
        frame.setAttribute('frameborder', '0');
        frame.style.width = '1px';
        frame.style.height = '1px';
        document.body.appendChild(frame);
        frame.parentNode.removeChild(frame);
        return height;
    };
    // Both answer the height they report, so a caller that runs them as a script has it
    // without waiting for the bridge.
    window.setFontSize = function (fontSize) {
        var content = document.getElementById('article-text-view-content');
        if (content) content.style.fontSize = fontSize + 'px';
        return window.getHeight();
    };
    // The body's height follows its content: pictures that arrive after it was measured (their
    // load events, caught on their way down), any other change of its size.
    var observed = document.getElementById('article-text-view-content');
    if (observed && !window.articleHeightFollowed) {
        window.articleHeightFollowed = true;
        document.addEventListener('load', function () {
            window.getHeight();
        }, true);
        if (window.ResizeObserver) {
            new ResizeObserver(function () {
                window.getHeight();
            }).observe(observed);
        }
    }
})();
