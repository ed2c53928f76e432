#pragma once
// The page's side of the web frontend, as C functions the page script
// (page/library_quorest.js) provides. Everything the game needs from the
// browser goes through here: the canvas, text, input, sound, the store and
// the page's own messages.
#include <cstdint>

extern "C" {

// --- Picture -------------------------------------------------------------
// The canvas's size in device pixels (the game's screen).
void qw_canvas_size(int* w, int* h);
// A sprite's SVG file in the packed content, under a number of our choosing.
void qw_sprite_add(int id, const char* file);
// Whether every sprite added so far has been decoded (tests, screenshots).
int qw_sprites_pending();
// Draws one frame: `count` commands of kCommandFloats floats each (see
// canvas_picture.cpp), the game's view (viewW x viewH at viewLeft, viewTop,
// in the background colour; the banner's band and the insets black) clipped,
// the overlay commands over the whole window.
void qw_draw(const float* commands, int count, float r, float g, float b, int viewLeft, int viewTop, int viewW,
             int viewH);
// The safe area's insets (env(safe-area-inset-*)) in device pixels.
void qw_safe_insets(int* left, int* top, int* right, int* bottom);

// --- Text ----------------------------------------------------------------
// Width of UTF-8 text at `px` pixels of DejaVu Sans (Bold with `bold`).
float qw_text_width(const char* text, float px, int bold);
// Ascent and line height of the font at `px` pixels.
void qw_font_metrics(float px, int bold, float* ascent, float* lineHeight);
// A rendered label: begin with its size, draw its runs (baseline at y), end.
void qw_text_begin(int id, int w, int h);
void qw_text_run(int id, const char* text, float x, float y, float px, int bold, const float* color, float outlinePx,
                 const float* outline);
void qw_text_drop(int id);

// --- Input ---------------------------------------------------------------
// Takes the input queued since the last call: up to `max` events of 5 numbers
// each (kind, pointer, x, y, moment) into `out`; returns how many. The moment
// is when it happened on the page's clock (ms, as qw_now()).
int qw_input_take(double* out, int max);
// How many input events the page has queued since it began (a count that only grows).
int qw_input_arrived();
// The key names the page reports (one a line), indexed by a key event's pointer.
const char* qw_key_names();
// 1 on a phone or tablet (a coarse pointer and a touch screen), or when the page asks for it.
int qw_handheld();
// The screen's pixels per inch: 132 CSS px an inch (a phone's) times the
// device pixel ratio.
float qw_dpi();

// --- Sound ---------------------------------------------------------------
// 0: no sound; 1: waiting for the first tap; 2: running; 3: suspended (page hidden).
int qw_audio_state();
// Seconds of our stream heard so far (output latency taken off), or -1.
double qw_audio_position();
// Seconds of our stream heard at the page's moment `ms` (as qw_now()), or -1.
double qw_audio_position_at(double ms);
// Stereo frames handed over but not yet taken by the audio thread; below 0
// it has gone that far past what it had (a stall): it skips them as they come.
int qw_audio_queued();
// Times the audio thread found its queue empty since it began playing.
int qw_audio_starved();
// Hands over `frames` interleaved stereo frames.
void qw_audio_push(const float* samples, int frames);
// The output latency in seconds the browser reports (0 when it does not).
double qw_audio_latency();

// --- Page ----------------------------------------------------------------
// Milliseconds of the page's clock.
double qw_now();
// 1 while the page is hidden.
int qw_hidden();
// Saves into the browser's storage, in one transaction: `changes` (the store's
// file format, just the keys this page's saves applied) over the settings it
// holds now, and the folder's other files (backup, damaged files kept aside).
void qw_store_persist(const char* folder, const char* changes);
// Keeps the screen on (a wake lock) while `on`, as the game's never-sleep request asks.
void qw_keep_awake(int on);
// Shows a message over the game (an error it cannot go on from).
void qw_fatal(const char* message);
// Shows or hides a short notice (loading), clear of the banner's band at the
// window's foot (`bandBottom`, canvas pixels; 0 when no banner shows there).
void qw_notice(const char* message, int bandBottom);
// Tells the page a frame is on the canvas (first picture, tests).
void qw_frame_done(int frame, const char* scene, double scriptMs);
// --- Songs (sent compressed, decoded by the page as they play) ----------
// Asks for a song by its content path ("sounds/X.wav"), opening it if it is
// not: -1 not a song (read from the content folders), 0 on its way (its
// first seconds decoding), 1 ready, 2 cannot be had (it will be silent; the
// page has warned).
int qw_song_want(const char* file);
// 1 when the content path is a song.
int qw_song_known(const char* file);
// A ready song's length in frames (-1 when it is not ready), its channels
// (1 or 2) and the frames of its head (its first seconds, decoded already).
int qw_song_format(const char* file, int* channels, int* headFrames);
// The game's buffers for a ready song: the page copies its head into `head`
// now, then writes the frames after the head into `ring` (`ringFrames`
// frames, a power of two: frame f at sample (f * channels) mod (ringFrames *
// channels)) as qw_song_feed asks.
void qw_song_attach(const char* file, std::int16_t* head, int headFrames, std::int16_t* ring, int ringFrames);
// Each frame: the mixer reads the song from frame `at` on (-1: nothing plays
// it). The page writes what it has decoded since into the ring, keeps a run
// of the decoder a few seconds ahead of `at` (or begins a new one there),
// and tells which frames the ring holds, [*from, *to).
void qw_song_feed(const char* file, int at, int* from, int* to);
// The song is no longer wanted (or its buffers are let go): the page stops
// writing, and a decode on its way is thrown away.
void qw_song_drop(const char* file);
// How far the songs on their way are decoded (their heads), 0 to 1.
double qw_songs_progress();
// 1 when the packed content a scene file needs is in the page's file system
// (the first scene's comes with the program, the rest after the first
// picture); 0 while it is on its way, which this call starts.
int qw_content_ready(const char* sceneFile);
// The game has started: its first scene is on.
void qw_started();
}
