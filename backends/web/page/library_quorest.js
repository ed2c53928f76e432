// The C functions of backends/web/browser.h. Each is a thin call into the
// page's object QW (quorest_page.js), which holds the page's state.
mergeInto(LibraryManager.library, {
  qw_canvas_size: function (w, h) {
    const s = QW.canvasSize();
    HEAP32[w >> 2] = s[0];
    HEAP32[h >> 2] = s[1];
  },
  qw_sprite_add: function (id, file) { QW.spriteAdd(id, UTF8ToString(file)); },
  qw_sprites_pending: function () { return QW.spritesPending(); },
  qw_draw: function (p, n, r, g, b, left, top, viewW, viewH) {
    QW.draw(HEAPF32.subarray(p >> 2, (p >> 2) + n * 12), n, r, g, b, left, top, viewW, viewH);
  },
  qw_safe_insets: function (l, t, r, b) {
    const s = QW.safeInsets();
    HEAP32[l >> 2] = s[0];
    HEAP32[t >> 2] = s[1];
    HEAP32[r >> 2] = s[2];
    HEAP32[b >> 2] = s[3];
  },
  qw_text_width: function (t, px, bold) { return QW.textWidth(UTF8ToString(t), px, bold); },
  qw_font_metrics: function (px, bold, ascent, line) {
    const m = QW.fontMetrics(px, bold);
    HEAPF32[ascent >> 2] = m[0];
    HEAPF32[line >> 2] = m[1];
  },
  qw_text_begin: function (id, w, h) { QW.textBegin(id, w, h); },
  qw_text_run: function (id, t, x, y, px, bold, color, outlinePx, outline) {
    QW.textRun(id, UTF8ToString(t), x, y, px, bold, HEAPF32.subarray(color >> 2, (color >> 2) + 4), outlinePx,
               HEAPF32.subarray(outline >> 2, (outline >> 2) + 4));
  },
  qw_text_drop: function (id) { QW.textDrop(id); },
  qw_input_take: function (out, max) { return QW.inputTake(HEAPF64.subarray(out >> 3, (out >> 3) + max * 5), max); },
  qw_input_arrived: function () { return QW.inputArrived(); },
  qw_key_names: function () {
    if (!QW.keyNamesPtr) {
      const s = QW.keyNames().join('\n');
      const n = lengthBytesUTF8(s) + 1;
      QW.keyNamesPtr = _malloc(n);
      stringToUTF8(s, QW.keyNamesPtr, n);
    }
    return QW.keyNamesPtr;
  },
  qw_handheld: function () { return QW.handheld() ? 1 : 0; },
  qw_dpi: function () { return 132 * (window.devicePixelRatio || 1); },
  qw_audio_state: function () { return QW.audio.state(); },
  qw_audio_position: function () { return QW.audio.position(); },
  qw_audio_position_at: function (ms) { return QW.audio.positionAt(ms); },
  qw_audio_queued: function () { return QW.audio.queued(); },
  qw_audio_starved: function () { return QW.audio.info().underruns; },
  qw_audio_push: function (p, frames) { QW.audio.push(HEAPF32.subarray(p >> 2, (p >> 2) + frames * 2), frames); },
  qw_audio_latency: function () { return QW.audio.latency(); },
  qw_now: function () { return performance.now(); },
  qw_hidden: function () { return document.hidden ? 1 : 0; },
  qw_store_persist: function (folder, changes) { QW.store.persist(UTF8ToString(folder), UTF8ToString(changes)); },
  qw_keep_awake: function (on) { QW.awake.set(on); },
  qw_fatal: function (m) { QW.fatal(UTF8ToString(m)); },
  qw_notice: function (m, band) { QW.notice(UTF8ToString(m), band); },
  qw_frame_done: function (frame, scene, ms) { QW.frameDone(frame, UTF8ToString(scene), ms); },
  qw_song_want: function (f) { return QW.songs.want(UTF8ToString(f)); },
  qw_song_known: function (f) { return QW.songs.known(UTF8ToString(f)) ? 1 : 0; },
  qw_song_format: function (f, channels, headFrames) {
    const t = QW.songs.format(UTF8ToString(f));
    if (!t) return -1;
    HEAP32[channels >> 2] = t[1];
    HEAP32[headFrames >> 2] = t[2];
    return t[0];
  },
  qw_song_attach: function (f, head, headFrames, ring, ringFrames) { QW.songs.attach(UTF8ToString(f), head, headFrames, ring, ringFrames); },
  qw_song_feed: function (f, at, from, to) {
    const held = QW.songs.feed(UTF8ToString(f), at);
    HEAP32[from >> 2] = held[0];
    HEAP32[to >> 2] = held[1];
  },
  qw_song_drop: function (f) { QW.songs.drop(UTF8ToString(f)); },
  qw_songs_progress: function () { return QW.songs.progress(); },
  qw_content_ready: function (f) { return QW.later.ready(UTF8ToString(f)) ? 1 : 0; },
  qw_started: function () { QW.started(); },
});
