// The page's Canvas 2D picture: the frame's drawing commands (the batch the
// WebGL picture draws too) as drawImage and fillRect calls on the canvas.
// On a browser without a GPU the canvas is filled by a CPU rasteriser, where
// a scaled, filtered or mirrored copy costs many times a plain one, so:
//   - A sprite at a steady size (the WebGL picture's rule: no change in the
//     last 60 frames) gets a picture of exactly its size in whole pixels,
//     mirrored and tinted as drawn, copied 1:1 at whole pixels; one whose
//     size changes draws from a picture at its size rounded up to a quarter
//     octave, scaled. An item larger than the screen gets a picture of only
//     its part on the screen while it keeps its size and place, and one no
//     larger than the screen, scaled, while it moves.
//   - A tint other than white is a tinted copy (multiply, then the picture's
//     own alpha); texts are copied 1:1 from their canvases.
//   - What lies under everything and did not change (the first items of the
//     frame drawn the same way as in the last two frames: a stage's
//     backdrop) is composed once into a canvas of the screen's size and
//     copied as one opaque picture, until one of those items changes.
//   - A picture not drawn for 600 frames is dropped.
// (No destructuring in for-of loops: emscripten's minifier mangles them.)
function quorestCanvasPicture(canvas, source) {
  'use strict';
  const ctx = canvas.getContext('2d', { alpha: false });
  const STEADY_FRAMES = 60, STALE_FRAMES = 600;
  let frame = 0, drawCalls = 0, made = 0, scaled = 0, scaledPixels = 0;

  // ---- pictures -----------------------------------------------------------
  function bucket(v) {
    const b = Math.pow(2, Math.ceil(Math.log2(Math.max(1, v)) * 4) / 4);
    return Math.min(4096, Math.ceil(b));
  }
  // The n-th drawing of a sprite in a frame stands for one item: its size
  // (and, for an item larger than the screen, its place) from frame to
  // frame tells a steady item from a pulsing one.
  function steady(s, n, w, h, x, y) {
    if (!s.slots) s.slots = [];
    let slot = s.slots[n];
    if (!slot) { slot = s.slots[n] = { w, h, x, y, changed: -Infinity, a: -1, faded: frame }; return true; }
    if (slot.w !== w || slot.h !== h || slot.x !== x || slot.y !== y) {
      slot.w = w; slot.h = h; slot.x = x; slot.y = y; slot.changed = frame;
    }
    return frame - slot.changed >= STEADY_FRAMES;
  }
  // The alpha of an item at a steady size, in steps of 1/255, when it too
  // has not changed for a while (else 0).
  function steadyFade(s, n, a) {
    const slot = s.slots[n];
    const k = Math.round(a * 255);
    if (slot.a !== k) { slot.a = k; slot.faded = frame; }
    return k < 255 && frame - slot.faded >= STEADY_FRAMES ? k : 0;
  }
  function tintKey(r, g, b) {
    return r < 0.999 || g < 0.999 || b < 0.999 ? Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) : '';
  }
  // Makes picture `p` of sprite `s` (a plan's picture: size, part, mirror, tint).
  function make(s, p) {
    const c = document.createElement('canvas');
    c.width = p.pw; c.height = p.ph;
    const cc = c.getContext('2d');
    const fx = p.flip & 1, fy = p.flip & 2;
    if (fx || fy) cc.setTransform(fx ? -1 : 1, 0, 0, fy ? -1 : 1, fx ? p.pw : 0, fy ? p.ph : 0);
    const put = () => {
      if (p.sw > 0) cc.drawImage(s.img, p.sx, p.sy, p.sw, p.sh, 0, 0, p.pw, p.ph);
      else cc.drawImage(s.img, 0, 0, p.pw, p.ph);
    };
    put();
    if (p.tint) {
      // The tint multiplies the colours and keeps the picture's alpha.
      cc.globalCompositeOperation = 'multiply';
      cc.fillStyle = 'rgb(' + p.tint + ')';
      cc.fillRect(0, 0, p.pw, p.ph);
      cc.globalCompositeOperation = 'destination-in';
      put();
    }
    if (p.fade) {  // every pixel (premultiplied) times the fade
      cc.setTransform(1, 0, 0, 1, 0, 0);
      cc.globalCompositeOperation = 'destination-in';
      cc.fillStyle = 'rgba(0,0,0,' + p.fade / 255 + ')';
      cc.fillRect(0, 0, p.pw, p.ph);
    }
    made++;
    return c;
  }
  function pictureOf(s, p) {
    if (!s.c2d) s.c2d = new Map();
    let e = s.c2d.get(p.key);
    if (!e) {
      e = { canvas: make(s, p), used: frame };
      s.c2d.set(p.key, e);
    }
    e.used = frame;
    return e.canvas;
  }
  function dropUnused() {
    for (const s of source.sprites.values()) {
      if (!s.c2d) continue;
      for (const k of Array.from(s.c2d.keys())) if (s.c2d.get(k).used < frame - STALE_FRAMES) s.c2d.delete(k);
    }
  }

  // ---- plans: what each command draws, before anything is drawn -----------
  // A plan is a picture (a sprite's, by key; a text's canvas) or a colour,
  // and where it goes: two frames' plans compare equal when they draw the same.
  function spritePlan(s, nth, x, y, w, h, flip, r, g, b, a) {
    if (s.failed) return { s, key: 'f', x, y, w, h, a: 1, mirror: flip, scaled: true, canvas: source.placeholder() };
    const W = canvas.width, H = canvas.height;
    const rw = Math.round(w), rh = Math.round(h), rx = Math.round(x), ry = Math.round(y);
    const large = rw * rh > W * H;
    const still = rw > 0 && rh > 0 && steady(s, nth, rw, rh, large ? rx : 0, large ? ry : 0);
    const tint = tintKey(r, g, b);
    let tk = tint ? ':' + tint : '';
    const fade = still ? steadyFade(s, nth, a) : 0;
    if (fade) { tk += '~' + fade; a = 1; }
    if (still && !large) {
      return { s, key: 'e' + rw + 'x' + rh + '/' + flip + tk, pw: rw, ph: rh, sw: 0, flip, tint, fade, x: rx, y: ry, w: rw, h: rh, a,
               mirror: 0 };
    }
    if (!still) {  // changing: a bucket picture scaled (an item larger than the screen: no larger than it)
      const pw = large ? Math.min(bucket(w), W) : bucket(w), ph = large ? Math.min(bucket(h), H) : bucket(h);
      return { s, key: 'b' + pw + 'x' + ph + tk, pw, ph, sw: 0, flip: 0, tint, x, y, w, h, a, mirror: flip, scaled: true };
    }
    // Its part on the screen, 1:1 (in the sprite's units, mirrored as drawn).
    const x0 = Math.max(rx, 0), y0 = Math.max(ry, 0), x1 = Math.min(rx + rw, W), y1 = Math.min(ry + rh, H);
    if (x1 <= x0 || y1 <= y0) return null;
    const nw = s.img.naturalWidth || s.img.width || rw, nh = s.img.naturalHeight || s.img.height || rh;
    const fx0 = flip & 1 ? rx + rw - x1 : x0 - rx, fy0 = flip & 2 ? ry + rh - y1 : y0 - ry;
    const pw = x1 - x0, ph = y1 - y0;
    return { s, key: 'c' + rw + 'x' + rh + '@' + fx0 + ',' + fy0 + ':' + pw + 'x' + ph + '/' + flip + tk, pw, ph,
             sx: fx0 * nw / rw, sy: fy0 * nh / rh, sw: pw * nw / rw, sh: ph * nh / rh, flip, tint, fade, x: x0, y: y0, w: pw, h: ph,
             a, mirror: 0 };
  }
  function plansOf(cmd, n) {
    const plans = [];
    const seen = new Map();  // sprite -> drawings of it so far this frame
    for (let i = 0; i < n; i++) {
      const o = i * 12;
      const kind = cmd[o], id = cmd[o + 1], x = cmd[o + 2], y = cmd[o + 3], w = cmd[o + 4], h = cmd[o + 5];
      const overlay = cmd[o + 11] ? 1 : 0;
      let p = null;
      if (kind === 0) {
        const s = source.sprites.get(id);
        if (!s || (!s.ready && !s.failed)) continue;
        const nth = seen.get(s) || 0;
        seen.set(s, nth + 1);
        p = spritePlan(s, nth, x, y, w, h, cmd[o + 10], cmd[o + 6], cmd[o + 7], cmd[o + 8], cmd[o + 9]);
      } else if (kind === 1) {
        p = { fill: 'rgba(' + Math.round(cmd[o + 6] * 255) + ',' + Math.round(cmd[o + 7] * 255) + ',' + Math.round(cmd[o + 8] * 255) +
                    ',' + cmd[o + 9] + ')', x, y, w, h, a: 1 };
      } else if (kind === 2) {
        const t = source.texts.get(id);
        if (!t || !t.canvas) continue;
        p = { canvas: t.canvas, x, y, w: t.canvas.width, h: t.canvas.height, a: cmd[o + 9], text: true };
      }
      if (p) { p.overlay = overlay; plans.push(p); }
    }
    return plans;
  }
  function samePlan(p, q) {
    return p.s === q.s && p.key === q.key && p.canvas === q.canvas && p.fill === q.fill && p.x === q.x && p.y === q.y &&
           p.w === q.w && p.h === q.h && p.a === q.a && p.mirror === q.mirror && p.overlay === q.overlay;
  }

  // ---- drawing --------------------------------------------------------------
  function drawPlan(c, p) {
    if (p.fill !== undefined) {
      c.globalAlpha = 1;
      c.fillStyle = p.fill;
      c.fillRect(p.x, p.y, p.w, p.h);
      return;
    }
    const pic = p.canvas || pictureOf(p.s, p);
    c.globalAlpha = p.a;
    if (!p.scaled) {
      c.drawImage(pic, p.x, p.y);  // 1:1, mirrored, tinted and faded in the picture itself
      return;
    }
    if (c === ctx) { scaled++; scaledPixels += Math.round(p.w * p.h); }
    if (p.mirror) {
      const fx = p.mirror & 1, fy = p.mirror & 2;
      c.setTransform(fx ? -1 : 1, 0, 0, fy ? -1 : 1, fx ? p.x + p.w : p.x, fy ? p.y + p.h : p.y);
      c.drawImage(pic, 0, 0, p.w, p.h);
      c.setTransform(1, 0, 0, 1, 0, 0);
    } else {
      c.drawImage(pic, p.x, p.y, p.w, p.h);
    }
  }
  // The frame's ground: black bands and insets, the view's background colour,
  // and the game's items clipped to the view from here on.
  function ground(c, r, g, b, left, top, viewW, viewH) {
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    if (left > 0 || top > 0 || left + viewW < canvas.width || top + viewH < canvas.height) {
      c.fillStyle = '#000';
      c.fillRect(0, 0, canvas.width, canvas.height);
    }
    c.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' + Math.round(b * 255) + ')';
    c.fillRect(left, top, viewW, viewH);
    c.imageSmoothingEnabled = true;
    c.save();
    c.beginPath();
    c.rect(left, top, viewW, viewH);
    c.clip();
  }

  // The composed ground: the first `count` plans over the ground, while they
  // stay the same (`key`: the ground's colour, view and screen).
  let base = null, last = [], before = [], lastKey = '';
  function sameRun(a, b, n) {
    let k = 0;
    while (k < n && k < a.length && k < b.length && !a[k].overlay && samePlan(a[k], b[k])) k++;
    return k;
  }
  function worthComposing(plans, n) {
    let area = 0;
    for (let i = 0; i < n; i++) area += Math.min(plans[i].w * plans[i].h, canvas.width * canvas.height);
    return area >= canvas.width * canvas.height / 2;
  }
  function compose(plans, count, key, r, g, b, left, top, viewW, viewH) {
    if (!base) base = { canvas: document.createElement('canvas') };
    const c = base.canvas;
    if (c.width !== canvas.width || c.height !== canvas.height) {
      c.width = canvas.width; c.height = canvas.height;
      base.ctx = c.getContext('2d', { alpha: false });
    }
    ground(base.ctx, r, g, b, left, top, viewW, viewH);
    for (let i = 0; i < count; i++) drawPlan(base.ctx, plans[i]);
    base.ctx.restore();
    base.count = count;
    base.key = key;
    base.plans = plans.slice(0, count);
  }

  function draw(cmd, n, r, g, b, left, top, viewW, viewH) {
    frame++;
    drawCalls = 0;
    scaled = 0;
    scaledPixels = 0;
    const plans = plansOf(cmd, n);
    const key = [r, g, b, left, top, viewW, viewH, canvas.width, canvas.height].join(',');
    // The first items drawn the same way in this frame and the last two.
    const run = key === lastKey ? sameRun(plans, before, sameRun(plans, last, plans.length)) : 0;
    if (base && (base.key !== key || sameRun(plans, base.plans, base.count) < base.count)) base = null;
    if ((!base || run > base.count) && run > 0 && worthComposing(plans, run)) compose(plans, run, key, r, g, b, left, top, viewW, viewH);
    before = last;
    last = plans;
    lastKey = key;
    let from = 0;
    if (base) {
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.drawImage(base.canvas, 0, 0);
      drawCalls++;
      ctx.save();
      ctx.beginPath();
      ctx.rect(left, top, viewW, viewH);
      ctx.clip();
      from = base.count;
    } else {
      ground(ctx, r, g, b, left, top, viewW, viewH);
      drawCalls += 1 + (left > 0 || top > 0 || left + viewW < canvas.width || top + viewH < canvas.height ? 1 : 0);
    }
    // The game draws only in its view; the overlay (the ads) over the whole window.
    let clipped = true;
    for (let i = from; i < plans.length; i++) {
      const p = plans[i];
      if (clipped && p.overlay) { ctx.restore(); clipped = false; }
      drawPlan(ctx, p);
      drawCalls++;
    }
    if (clipped) ctx.restore();
    ctx.globalAlpha = 1;
    if (frame % 120 === 0) dropUnused();
  }

  return {
    name: 'canvas',
    draw,
    drawCalls: () => drawCalls,
    // What the picture keeps: its canvases (the sprites' pictures, the texts, the composed ground).
    info: () => {
      let pictures = 0;
      for (const s of source.sprites.values()) pictures += s.c2d ? s.c2d.size : 0;
      return { canvases: pictures + source.texts.size + (base ? 1 : 0), pictures, texts: source.texts.size, composed: base ? base.count : 0,
               made, scaled, scaledPixels };
    },
  };
}
