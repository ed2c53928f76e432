// The page's WebGL 2 picture: the frame's drawing commands (the same batch
// the Canvas 2D path draws) as textured quads from a few atlas textures,
// one draw call per run of items that share a texture and a clip.
//   - Sprites are rasterised by the browser (the SVG drawn into a scratch
//     canvas) and copied into an atlas; texts are drawn there from their
//     recipe (the runs the game sent), so an atlas can be let go at any time
//     and its pictures made again when next drawn.
//   - A sprite at a steady size gets a picture of exactly its size in whole
//     pixels, drawn 1:1 at whole pixels; one whose size changed in the last
//     60 frames draws from a picture at its size rounded up to a quarter
//     octave, scaled. Texts are drawn 1:1.
//   - Tints multiply the picture's colours in the shader and keep its alpha,
//     so a tint costs no picture of its own. Rectangles draw the atlas's
//     white corner, so they join the batch they fall in.
//   - An item larger than the screen, at a steady size and place, gets a
//     picture of only its part on the screen; while it moves or changes
//     size, a picture no larger than the screen, scaled.
//   - Atlas memory is bounded: past the bound the least recently drawn
//     texture goes, but not one drawn in the last 90 frames (an animation's
//     pictures would be made again a moment later) unless the atlases reach
//     twice the bound; a texture not drawn for 600 frames goes.
// Returns null where WebGL 2 is missing or runs on the CPU (unless
// evenOnCpu), and the page then draws with Canvas 2D.
// (No destructuring in for-of loops: emscripten's minifier mangles them.)
function quorestGlPicture(canvas, source, evenOnCpu) {
  'use strict';
  const gl = canvas.getContext('webgl2', { alpha: false, antialias: false, depth: false, stencil: false,
                                          premultipliedAlpha: true, preserveDrawingBuffer: false });
  if (!gl) return null;
  // WebGL on a CPU rasteriser (SwiftShader, llvmpipe: a browser without a
  // usable GPU) fills pixels far slower than Canvas 2D does there: 17
  // frames a second against 60 for a level-3 battle at 2340 x 1080.
  const info = gl.getExtension('WEBGL_debug_renderer_info');
  const device = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : '';
  if (!evenOnCpu && /swiftshader|llvmpipe|softpipe|software/i.test(device)) {
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return null;
  }

  const PAGE = Math.min(2048, gl.getParameter(gl.MAX_TEXTURE_SIZE));
  const MAX_SIDE = gl.getParameter(gl.MAX_TEXTURE_SIZE);
  const LARGE = PAGE / 2;                 // a picture wider or taller than this gets a texture of its own
  const BOUND = 12 * 1024 * 1024;         // texels (48 MB) in all atlases together
  const HOLD_FRAMES = 90, STALE_FRAMES = 600, STEADY_FRAMES = 60;
  const REPACK_FRAMES = 20;               // at most one repack in this many frames
  const WHITE = 4;                        // the white corner's side, texels
  const MAX_QUADS = 8192;

  let program = null, vao = null, vbo = null, ibo = null, uScreen = null, lost = false;
  const verts = new Float32Array(MAX_QUADS * 4 * 8);
  let quads = 0, batchTex = null, drawCalls = 0, frame = 0, uploads = 0, repacks = 0, readBuffer = null, repackedAt = -Infinity;
  const scratch = document.createElement('canvas');
  const sctx = scratch.getContext('2d');

  // ---- GL state -----------------------------------------------------------
  function compile(type, text) {
    const s = gl.createShader(type);
    gl.shaderSource(s, text);
    gl.compileShader(s);
    if (!gl.getShaderParameter(s, gl.COMPILE_STATUS) && !gl.isContextLost()) throw new Error(gl.getShaderInfoLog(s));
    return s;
  }
  function setup() {
    const vs = compile(gl.VERTEX_SHADER, '#version 300 es\n' +
      'in vec2 pos; in vec2 uv; in vec4 tint; uniform vec2 screen; out vec2 vuv; out vec4 vtint;\n' +
      'void main() { vuv = uv; vtint = tint; gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0); }');
    const fs = compile(gl.FRAGMENT_SHADER, '#version 300 es\nprecision mediump float;\n' +
      'in vec2 vuv; in vec4 vtint; uniform sampler2D tex; out vec4 color;\n' +
      // Premultiplied pictures: the tint's colour multiplies, its alpha fades.
      'void main() { vec4 t = texture(tex, vuv); color = vec4(t.rgb * vtint.rgb, t.a) * vtint.a; }');
    program = gl.createProgram();
    gl.attachShader(program, vs);
    gl.attachShader(program, fs);
    gl.bindAttribLocation(program, 0, 'pos');
    gl.bindAttribLocation(program, 1, 'uv');
    gl.bindAttribLocation(program, 2, 'tint');
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS) && !gl.isContextLost()) throw new Error(gl.getProgramInfoLog(program));
    gl.useProgram(program);
    uScreen = gl.getUniformLocation(program, 'screen');
    gl.uniform1i(gl.getUniformLocation(program, 'tex'), 0);
    vao = gl.createVertexArray();
    gl.bindVertexArray(vao);
    vbo = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, vbo);
    gl.bufferData(gl.ARRAY_BUFFER, verts.byteLength, gl.DYNAMIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 32, 0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 32, 8);
    gl.enableVertexAttribArray(2);
    gl.vertexAttribPointer(2, 4, gl.FLOAT, false, 32, 16);
    const idx = new Uint16Array(MAX_QUADS * 6);
    for (let q = 0, v = 0; q < MAX_QUADS; q++, v += 4) idx.set([v, v + 1, v + 2, v + 2, v + 1, v + 3], q * 6);
    ibo = gl.createBuffer();
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, ibo);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, idx, gl.STATIC_DRAW);
    gl.enable(gl.BLEND);
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, true);
    gl.activeTexture(gl.TEXTURE0);
  }

  // ---- atlases ------------------------------------------------------------
  // A texture with its pictures packed on shelves and a white corner.
  const atlases = [];
  let texels = 0;
  function newAtlas(w, h) {
    const tex = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, tex);
    gl.texStorage2D(gl.TEXTURE_2D, 1, gl.RGBA8, w, h);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    const white = new Uint8Array(WHITE * WHITE * 4).fill(255);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, WHITE, WHITE, gl.RGBA, gl.UNSIGNED_BYTE, white);
    const a = { tex, w, h, shelves: [], top: 0, used: frame, entries: [],
                wu: (WHITE / 2) / w, wv: (WHITE / 2) / h };
    // The white corner takes the first shelf's start.
    a.shelves.push({ y: 0, h: WHITE, x: WHITE });
    a.top = WHITE;
    atlases.push(a);
    texels += w * h;
    return a;
  }
  function dropAtlas(a) {
    flush();
    for (const e of a.entries) e.owner.delete(e.key);
    gl.deleteTexture(a.tex);
    atlases.splice(atlases.indexOf(a), 1);
    texels -= a.w * a.h;
    if (batchTex === a) batchTex = null;
  }
  // A place of w x h texels (a texel's gutter around it) in `a`, or null.
  function place(a, w, h) {
    const pw = w + 2, ph = h + 2;
    const sh = Math.ceil(ph / 8) * 8;
    for (const s of a.shelves) {
      if (s.h >= ph && s.h <= sh * 1.5 && s.x + pw <= a.w) {
        const at = [s.x, s.y];
        s.x += pw;
        return at;
      }
    }
    if (a.top + sh <= a.h && pw <= a.w) {
      a.shelves.push({ y: a.top, h: sh, x: pw });
      a.top += sh;
      return [0, a.top - sh];
    }
    // No room for a new shelf: any shelf tall enough will do.
    for (const s of a.shelves) {
      if (s.h >= ph && s.x + pw <= a.w) {
        const at = [s.x, s.y];
        s.x += pw;
        return at;
      }
    }
    return null;
  }
  // Room for `need` more texels under the bound: the least recently drawn
  // textures go (what the last frames drew goes last).
  function makeRoom(need) {
    let repacked = false;
    while (texels + need > BOUND && atlases.length) {
      let pick = null;
      for (const a of atlases) if (!pick || a.used < pick.used) pick = a;
      // What the last frames drew stays (else it would be made again next
      // frame): its pages are repacked, and only when that frees nothing
      // may the atlases pass their bound, up to twice it.
      if (pick.used > frame - HOLD_FRAMES) {
        if (!repacked && repack()) { repacked = true; continue; }
        if (texels + need <= 2 * BOUND) return;
      }
      dropAtlas(pick);
    }
  }
  // The texels a picture takes on a shelf (its gutter and the shelf's rounding in).
  const shelfArea = (e) => (e.w + 2) * Math.ceil((e.h + 2) / 8) * 8;
  // Copies the live pictures (drawn in the last HOLD_FRAMES frames) of the
  // emptiest shared pages into one fresh page only as tall as they need,
  // and lets those pages go with their other pictures. True when it freed
  // texels. (At most once in REPACK_FRAMES: till then the atlases may be
  // over their bound by what came since.)
  function repack() {
    if (frame - repackedAt < REPACK_FRAMES) return false;
    const live = (e) => e.used > frame - HOLD_FRAMES;
    const pages = atlases.filter((a) => !a.own).map((a) => {
      const keep = a.entries.filter(live);
      return { a, keep, area: keep.reduce((n, e) => n + shelfArea(e), 0) };
    }).sort((x, y) => x.area - y.area);
    const take = [];
    let area = 0;
    for (const p of pages) {
      if (area + p.area > PAGE * PAGE * 0.85) break;  // room for the shelves' waste
      take.push(p);
      area += p.area;
    }
    // The places first, on a page of full height, which then is made only as tall as they reach.
    const plan = { w: PAGE, h: PAGE, shelves: [{ y: 0, h: WHITE, x: WHITE }], top: WHITE };
    const spots = new Map();
    for (const p of take) for (const e of p.keep) spots.set(e, place(plan, e.w, e.h));
    const before = take.reduce((n, p) => n + p.a.w * p.a.h, 0);
    if (take.length < 2 && !(take.length === 1 && PAGE * plan.top < before * 0.7)) return false;
    flush();
    repackedAt = frame;
    const fresh = newAtlas(PAGE, plan.top);
    fresh.shelves = plan.shelves;
    fresh.top = plan.top;
    if (!readBuffer) readBuffer = gl.createFramebuffer();
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, readBuffer);
    gl.bindTexture(gl.TEXTURE_2D, fresh.tex);
    for (const p of take) {
      gl.framebufferTexture2D(gl.READ_FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, p.a.tex, 0);
      for (const e of p.keep) {
        const at = spots.get(e);
        if (!at) continue;  // made again when next drawn
        const sx = Math.round(e.u0 * p.a.w) - 1, sy = Math.round(e.v0 * p.a.h) - 1;
        gl.copyTexSubImage2D(gl.TEXTURE_2D, 0, at[0], at[1], sx, sy, e.w + 2, e.h + 2);
        p.a.entries.splice(p.a.entries.indexOf(e), 1);
        e.atlas = fresh;
        e.u0 = (at[0] + 1) / fresh.w; e.v0 = (at[1] + 1) / fresh.h;
        e.u1 = (at[0] + 1 + e.w) / fresh.w; e.v1 = (at[1] + 1 + e.h) / fresh.h;
        fresh.entries.push(e);
      }
    }
    gl.framebufferTexture2D(gl.READ_FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, null, 0);
    gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
    for (const p of take) {
      fresh.used = Math.max(fresh.used, p.a.used);
      dropAtlas(p.a);
    }
    repacks++;
    return true;
  }
  // Puts the scratch canvas's w x h picture (gutter included) in an atlas
  // and returns its entry, kept in `owner` under `key`.
  function store(owner, key, w, h) {
    let a = null, at = null;
    if (w > LARGE || h > LARGE) {
      const aw = Math.min(MAX_SIDE, w + 2 + WHITE), ah = Math.min(MAX_SIDE, Math.max(h + 2, WHITE));
      makeRoom(aw * ah);
      a = newAtlas(aw, ah);
      a.own = true;
      at = [WHITE, 0];
      a.top = ah;
    } else {
      for (const x of atlases) if (!x.own && (at = place(x, w, h))) { a = x; break; }
      if (!a) {
        makeRoom(PAGE * PAGE);
        a = newAtlas(PAGE, PAGE);
        at = place(a, w, h);
      }
    }
    // The batch waiting to be drawn samples only places filled before, so
    // it may be drawn after this copy (flush binds its texture again).
    gl.bindTexture(gl.TEXTURE_2D, a.tex);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, at[0], at[1], gl.RGBA, gl.UNSIGNED_BYTE, scratch);
    uploads++;
    const e = { atlas: a, owner, key, w, h, used: frame, u0: (at[0] + 1) / a.w, v0: (at[1] + 1) / a.h,
                u1: (at[0] + 1 + w) / a.w, v1: (at[1] + 1 + h) / a.h };
    a.entries.push(e);
    owner.set(key, e);
    return e;
  }
  // The scratch canvas at w x h plus its gutter, cleared.
  function scratchFor(w, h) {
    // No larger than a texture of its own can hold (with the white corner).
    w = Math.min(w, MAX_SIDE - 2 - WHITE);
    h = Math.min(h, MAX_SIDE - 2);
    if (scratch.width !== w + 2 || scratch.height !== h + 2) {
      scratch.width = w + 2;
      scratch.height = h + 2;
    } else {
      sctx.setTransform(1, 0, 0, 1, 0, 0);
      sctx.clearRect(0, 0, w + 2, h + 2);
    }
    return [w, h];
  }

  // ---- sprites ------------------------------------------------------------
  function bucket(v) {
    const b = Math.pow(2, Math.ceil(Math.log2(Math.max(1, v)) * 4) / 4);
    return Math.min(4096, Math.ceil(b));
  }
  // The n-th drawing of a sprite in a frame stands for one item: its size
  // from frame to frame tells a steady item from a pulsing one.
  // (Of an item larger than the screen, its place counts too.)
  function steady(s, n, w, h, x, y) {
    if (!s.slots) s.slots = [];
    let slot = s.slots[n];
    if (!slot) { slot = s.slots[n] = { w, h, x, y, changed: -Infinity }; return true; }
    if (slot.w !== w || slot.h !== h || slot.x !== x || slot.y !== y) {
      slot.w = w; slot.h = h; slot.x = x; slot.y = y; slot.changed = frame;
    }
    return frame - slot.changed >= STEADY_FRAMES;
  }
  // The picture of `key` at pw x ph: the sprite's part from (sx, sy), of
  // sw x sh of its own units (all of it when sw is 0).
  function spritePicture(s, key, pw, ph, sx, sy, sw, sh) {
    if (!s.gl) s.gl = new Map();
    let e = s.gl.get(key);
    if (!e) {
      const wh = scratchFor(pw, ph);
      if (s.failed) sctx.drawImage(source.placeholder(), 1, 1, wh[0], wh[1]);
      else if (sw > 0) sctx.drawImage(s.img, sx, sy, sw, sh, 1, 1, wh[0], wh[1]);
      else sctx.drawImage(s.img, 1, 1, wh[0], wh[1]);
      e = store(s.gl, key, wh[0], wh[1]);
    }
    e.atlas.used = e.used = frame;
    return e;
  }
  function sprite(s, nth, x, y, w, h, flip, r, g, b, a) {
    if (s.failed) {
      entryQuad(spritePicture(s, 'f', 16, 16, 0, 0, 0, 0), x, y, w, h, 0, 1, 1, 1, 1);
      return;
    }
    const W = canvas.width, H = canvas.height;
    const rw = Math.round(w), rh = Math.round(h), rx = Math.round(x), ry = Math.round(y);
    const large = rw * rh > W * H;
    const still = rw > 0 && rh > 0 && steady(s, nth, rw, rh, large ? rx : 0, large ? ry : 0);
    if (!large) {
      if (still && rw <= MAX_SIDE - 2 && rh <= MAX_SIDE - 2) {
        entryQuad(spritePicture(s, 'e' + rw + 'x' + rh, rw, rh, 0, 0, 0, 0), rx, ry, rw, rh, flip, r, g, b, a);
      } else {
        const bw = bucket(w), bh = bucket(h);
        entryQuad(spritePicture(s, 'b' + bw + 'x' + bh, bw, bh, 0, 0, 0, 0), x, y, w, h, flip, r, g, b, a);
      }
      return;
    }
    if (!still) {  // moving: a picture of the screen's size at most, scaled
      const pw = Math.min(bucket(w), W), ph = Math.min(bucket(h), H);
      entryQuad(spritePicture(s, 'b' + pw + 'x' + ph, pw, ph, 0, 0, 0, 0), x, y, w, h, flip, r, g, b, a);
      return;
    }
    // Its part on the screen, 1:1 (in the sprite's units, mirrored as drawn).
    const x0 = Math.max(rx, 0), y0 = Math.max(ry, 0), x1 = Math.min(rx + rw, W), y1 = Math.min(ry + rh, H);
    if (x1 <= x0 || y1 <= y0) return;
    const nw = s.img.naturalWidth || s.img.width || rw, nh = s.img.naturalHeight || s.img.height || rh;
    const fx0 = flip & 1 ? rx + rw - x1 : x0 - rx, fy0 = flip & 2 ? ry + rh - y1 : y0 - ry;
    const key = 'c' + rw + 'x' + rh + '@' + fx0 + ',' + fy0 + ':' + (x1 - x0) + 'x' + (y1 - y0);
    const e = spritePicture(s, key, x1 - x0, y1 - y0, fx0 * nw / rw, fy0 * nh / rh, (x1 - x0) * nw / rw, (y1 - y0) * nh / rh);
    entryQuad(e, x0, y0, x1 - x0, y1 - y0, flip, r, g, b, a);
  }
  function textPicture(t) {
    if (!t.gl) t.gl = new Map();
    let e = t.gl.get('t');
    if (!e) {
      const wh = scratchFor(t.w, t.h);
      sctx.translate(1, 1);
      source.drawText(sctx, t);
      e = store(t.gl, 't', wh[0], wh[1]);
    }
    e.atlas.used = e.used = frame;
    return e;
  }

  // ---- batching -----------------------------------------------------------
  function flush() {
    if (!quads) return;
    gl.bindTexture(gl.TEXTURE_2D, batchTex.tex);
    gl.bufferSubData(gl.ARRAY_BUFFER, 0, verts, 0, quads * 32);
    gl.drawElements(gl.TRIANGLES, quads * 6, gl.UNSIGNED_SHORT, 0);
    drawCalls++;
    quads = 0;
  }
  function quad(a, x, y, w, h, u0, v0, u1, v1, r, g, b, al) {
    if (batchTex !== a) { flush(); batchTex = a; }
    if (quads === MAX_QUADS) flush();
    let o = quads * 32;
    const v = verts;
    v[o] = x; v[o + 1] = y; v[o + 2] = u0; v[o + 3] = v0; v[o + 4] = r; v[o + 5] = g; v[o + 6] = b; v[o + 7] = al; o += 8;
    v[o] = x + w; v[o + 1] = y; v[o + 2] = u1; v[o + 3] = v0; v[o + 4] = r; v[o + 5] = g; v[o + 6] = b; v[o + 7] = al; o += 8;
    v[o] = x; v[o + 1] = y + h; v[o + 2] = u0; v[o + 3] = v1; v[o + 4] = r; v[o + 5] = g; v[o + 6] = b; v[o + 7] = al; o += 8;
    v[o] = x + w; v[o + 1] = y + h; v[o + 2] = u1; v[o + 3] = v1; v[o + 4] = r; v[o + 5] = g; v[o + 6] = b; v[o + 7] = al;
    quads++;
  }
  function entryQuad(e, x, y, w, h, flip, r, g, b, al) {
    let u0 = e.u0, u1 = e.u1, v0 = e.v0, v1 = e.v1;
    if (flip & 1) { const t = u0; u0 = u1; u1 = t; }
    if (flip & 2) { const t = v0; v0 = v1; v1 = t; }
    quad(e.atlas, x, y, w, h, u0, v0, u1, v1, r, g, b, al);
  }
  function rect(x, y, w, h, r, g, b, al) {
    let a = batchTex;
    if (!a) a = atlases.length ? atlases[atlases.length - 1] : newAtlas(PAGE, PAGE);
    a.used = frame;
    quad(a, x, y, w, h, a.wu, a.wv, a.wu, a.wv, r, g, b, al);
  }
  function clip(on, left, top, w, h) {
    flush();
    if (!on) { gl.disable(gl.SCISSOR_TEST); return; }
    gl.enable(gl.SCISSOR_TEST);
    gl.scissor(left, canvas.height - (top + h), w, h);
  }

  // ---- a frame ------------------------------------------------------------
  function draw(cmd, n, r, g, b, left, top, viewW, viewH) {
    if (lost) return;
    frame++;
    drawCalls = 0;
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.uniform2f(uScreen, canvas.width, canvas.height);
    gl.disable(gl.SCISSOR_TEST);
    if (left > 0 || top > 0 || left + viewW < canvas.width || top + viewH < canvas.height) {  // bands and insets stay black
      gl.clearColor(0, 0, 0, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
    }
    clip(true, left, top, viewW, viewH);
    gl.clearColor(r, g, b, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    let clipped = true;
    const seen = new Map();  // sprite -> drawings of it so far this frame
    for (let i = 0; i < n; i++) {
      const o = i * 12;
      if (clipped && cmd[o + 11]) { clip(false); clipped = false; }
      const kind = cmd[o], id = cmd[o + 1], x = cmd[o + 2], y = cmd[o + 3], w = cmd[o + 4], h = cmd[o + 5];
      const a = cmd[o + 9];
      if (kind === 0) {
        const s = source.sprites.get(id);
        if (!s || (!s.ready && !s.failed)) continue;
        const nth = seen.get(s) || 0;
        seen.set(s, nth + 1);
        sprite(s, nth, x, y, w, h, cmd[o + 10], cmd[o + 6], cmd[o + 7], cmd[o + 8], a);
      } else if (kind === 1) {
        rect(x, y, w, h, cmd[o + 6], cmd[o + 7], cmd[o + 8], a);
      } else if (kind === 2) {
        const t = source.texts.get(id);
        if (!t) continue;
        const e = textPicture(t);
        entryQuad(e, x, y, e.w, e.h, 0, 1, 1, 1, a);
      }
    }
    flush();
    if (frame % 120 === 0) for (const at of atlases.slice()) if (at.used < frame - STALE_FRAMES) dropAtlas(at);
    if (texels > BOUND) makeRoom(0);  // over the bound since a texture came: back under it where it can
  }

  function reset() {
    for (const a of atlases.slice()) {
      for (const e of a.entries) e.owner.delete(e.key);
    }
    atlases.length = 0;
    texels = 0;
    batchTex = null;
    readBuffer = null;
    quads = 0;
  }
  canvas.addEventListener('webglcontextlost', (e) => { e.preventDefault(); lost = true; reset(); });
  canvas.addEventListener('webglcontextrestored', () => { setup(); lost = false; });

  try {
    setup();
  } catch (e) {
    console.warn('quorest: WebGL 2 could not start (' + e.message + '); drawing with Canvas 2D');
    return null;
  }
  return {
    name: 'webgl',
    draw,
    drawCalls: () => drawCalls,
    // What the atlases hold now (the budgets and the tests).
    info: () => ({ textures: atlases.length, texels, bound: BOUND, uploads, repacks, lost,
                   // each texture: its size, its pictures, and the texels of those drawn in the last HOLD_FRAMES frames
                   pages: atlases.map((a) => [a.w, a.h, a.entries.length,
                                              a.entries.filter((e) => e.used > frame - HOLD_FRAMES).reduce((n, e) => n + shelfArea(e), 0)]),
                   pictures: atlases.reduce((k, a) => k + a.entries.length, 0) }),
  };
}
