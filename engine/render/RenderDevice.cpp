#include "engine/render/RenderDevice.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace engine {

namespace {

constexpr unsigned kStripsPerWorker = 4;

SDL_Color ToSdl(Color c) {
  return {Color32::ToByte(c.r), Color32::ToByte(c.g), Color32::ToByte(c.b), Color32::ToByte(c.a)};
}

// The software renderer knows only SDL's built-in blend modes, so premultiplied sources are drawn as
// straight alpha from an unpremultiplied copy; the window renderer does the same so both pictures agree.
SDL_BlendMode ToSdl(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

Color Unpremultiply(Color c) {
  if (c.a <= 0.0f) return {0, 0, 0, 0};
  return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

}  // namespace

Quad Quad::Rectangle(Rect pixels, Texture* texture, Color tint) {
  Quad quad;
  quad.texture = texture;
  quad.corners = {Vec2{pixels.xMin(), pixels.yMax()}, Vec2{pixels.xMax(), pixels.yMax()},
                  Vec2{pixels.xMax(), pixels.yMin()}, Vec2{pixels.xMin(), pixels.yMin()}};
  quad.SetTint(tint);
  return quad;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int width, int height, HeadlessDrawing drawing) {
  if (width <= 0 || height <= 0 || width > Texture::kMaxDimension || height > Texture::kMaxDimension) {
    PlatformLog::Error("render: headless surface size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is not valid");
    return nullptr;
  }
  SdlSurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    PlatformLog::Error(std::string("render: cannot create the headless surface: ") + SDL_GetError());
    return nullptr;
  }
  SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) {
    PlatformLog::Error(std::string("render: cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<RenderDevice>(
      new RenderDevice(std::move(surface), std::move(renderer), drawing == HeadlessDrawing::Own));
}

std::unique_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool vsync) {
  if (!window) {
    PlatformLog::Error("render: no window to render into");
    return nullptr;
  }
  const Uint32 flags = static_cast<Uint32>(SDL_RENDERER_TARGETTEXTURE) | (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
  SdlRendererPtr renderer(SDL_CreateRenderer(window, -1, flags | static_cast<Uint32>(SDL_RENDERER_ACCELERATED)));
  if (!renderer) {
    PlatformLog::Warning(std::string("render: no accelerated renderer, using software: ") + SDL_GetError());
    renderer.reset(SDL_CreateRenderer(window, -1, flags | static_cast<Uint32>(SDL_RENDERER_SOFTWARE)));
  }
  if (!renderer) {
    PlatformLog::Error(std::string("render: cannot create a renderer for the window: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<RenderDevice>(new RenderDevice(nullptr, std::move(renderer), false));
}

RenderDevice::RenderDevice(SdlSurfacePtr surface, SdlRendererPtr renderer, bool ownDrawing)
    : surface_(std::move(surface)),
      renderer_(std::move(renderer)),
      link_(std::make_shared<RendererLink>(RendererLink{renderer_.get()})),
      uploads_(std::make_shared<TextureUploadCache>(renderer_.get())) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // Only a memory surface of our own is in reach (and in the pixel format the loops write).
  if (ownDrawing && surface_ && surface_->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface_.get())) {
    images_ = std::make_shared<SoftwareTextureCache>();
    canvas_.emplace(renderer_.get(), surface_.get());
    bands_ = std::make_unique<BandWorkers>(BandWorkers::DefaultBands());
    scaledCopies_ = std::make_unique<ScaledCopyCache>();
  }
}

void RenderDevice::FinishDrawing() {
  FlushPending();
  if (scaledCopies_) scaledCopies_->EndFrame();
}

void RenderDevice::SetKeepScaledCopies(bool keep) {
  if (!canvas_) return;
  FlushPending();
  scaledCopies_ = keep ? std::make_unique<ScaledCopyCache>() : nullptr;
}

void RenderDevice::SetDrawingBands(unsigned bands) {
  if (!canvas_) return;
  FlushPending();
  bands_ = std::make_unique<BandWorkers>(bands);
}

void RenderDevice::DrawPending(const PendingDraw& draw, const PixelCanvas& band) {
  switch (draw.kind) {
    case PendingDraw::Kind::Clear: {
      if (band.clipY0 >= band.clipY1) return;
      const uint32_t value = (uint32_t{draw.color.a} << 24) | (uint32_t{draw.color.r} << 16) |
                             (uint32_t{draw.color.g} << 8) | uint32_t{draw.color.b};
      std::fill_n(band.Row(band.clipY0), band.width, value);
      const size_t rowBytes = static_cast<size_t>(band.width) * sizeof(uint32_t);
      for (int y = band.clipY0 + 1; y < band.clipY1; ++y) std::memcpy(band.Row(y), band.Row(band.clipY0), rowBytes);
      return;
    }
    case PendingDraw::Kind::Fill:
      SoftwareRasterizer::FillRect(band, draw.rect, draw.color, draw.blend);
      return;
    case PendingDraw::Kind::Quad:
      SoftwareRasterizer::DrawQuad(band, draw.quad, draw.image.get(), draw.clip);
      return;
    case PendingDraw::Kind::ScaledCopy:
      SoftwareRasterizer::DrawScaledCopy(band, draw.quad, draw.job, *draw.image);
      return;
  }
}

// Copies are made in parts of a few rows, shared out over the workers, so one large copy does not keep
// the others waiting. The same picture at the same size drawn twice is made once.
void RenderDevice::MakeDueCopies() {
  std::vector<PendingDraw*> due;
  for (PendingDraw& draw : pending_) {
    if (draw.copyDue) due.push_back(&draw);
  }
  if (due.empty()) return;
  if (!scaledCopies_) {
    for (PendingDraw* draw : due) draw->copyDue = false;
    return;
  }
  auto same = [](const PendingDraw& a, const PendingDraw& b) {
    const CopyJob &x = a.job, &y = b.job;
    return a.image == b.image && x.srcX == y.srcX && x.srcY == y.srcY && x.srcW == y.srcW &&
           x.srcH == y.srcH && x.dstW == y.dstW && x.dstH == y.dstH && x.flipH == y.flipH &&
           x.flipV == y.flipV;
  };
  std::vector<size_t> origin(due.size());
  std::vector<std::shared_ptr<SoftwareImage>> made(due.size());
  struct Part {
    size_t copy;
    int y0, y1;
  };
  std::vector<Part> parts;
  constexpr int kRowsPerPart = 48;
  for (size_t i = 0; i < due.size(); ++i) {
    origin[i] = i;
    for (size_t j = 0; j < i; ++j) {
      if (origin[j] == j && same(*due[i], *due[j])) {
        origin[i] = j;
        break;
      }
    }
    if (origin[i] != i) continue;
    made[i] = ScaledCopyCache::Allocate(*due[i]->image, due[i]->job);
    for (int y = 0; y < due[i]->job.dstH; y += kRowsPerPart) parts.push_back({i, y, y + kRowsPerPart});
  }
  auto makeParts = [&](unsigned worker, unsigned workers) {
    for (size_t p = worker; p < parts.size(); p += workers) {
      const Part& part = parts[p];
      ScaledCopyCache::MakeRows(*due[part.copy]->image, due[part.copy]->job, *made[part.copy], part.y0,
                                part.y1);
    }
  };
  if (bands_ && bands_->Bands() > 1 && parts.size() > 1) {
    const unsigned workers = bands_->Bands();
    bands_->Run([&](unsigned worker) { makeParts(worker, workers); });
  } else {
    makeParts(0, 1);
  }
  for (size_t i = 0; i < due.size(); ++i) {
    PendingDraw& draw = *due[i];
    if (origin[i] == i) {
      ScaledCopyCache::Finish(*made[i]);
      scaledCopies_->Keep(draw.image, draw.job, made[i]);
    }
    draw.kind = PendingDraw::Kind::ScaledCopy;
    draw.image = made[origin[i]];
    draw.copyDue = false;
  }
}

// The pixels a kept draw covers on its canvas (its box cut to the clip), whatever their alpha.
uint64_t RenderDevice::AreaDrawn(const PendingDraw& draw) {
  const PixelCanvas& c = draw.canvas;
  float x0 = static_cast<float>(c.clipX0), y0 = static_cast<float>(c.clipY0);
  float x1 = static_cast<float>(c.clipX1), y1 = static_cast<float>(c.clipY1);
  if (draw.kind == PendingDraw::Kind::Clear) {
    x0 = y0 = 0;
    x1 = static_cast<float>(c.width);
    y1 = static_cast<float>(c.height);
  } else if (draw.kind == PendingDraw::Kind::Fill) {
    x0 = std::max(x0, std::floor(draw.rect.xMin()));
    y0 = std::max(y0, std::floor(draw.rect.yMin()));
    x1 = std::min(x1, std::ceil(draw.rect.xMax()));
    y1 = std::min(y1, std::ceil(draw.rect.yMax()));
  } else {
    float minX = draw.quad.corners[0].x, maxX = minX, minY = draw.quad.corners[0].y, maxY = minY;
    for (const Vec2& p : draw.quad.corners) {
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    x0 = std::max(x0, std::round(minX));
    y0 = std::max(y0, std::round(minY));
    x1 = std::min(x1, std::round(maxX));
    y1 = std::min(y1, std::round(maxY));
  }
  if (x1 <= x0 || y1 <= y0) return 0;
  return static_cast<uint64_t>(x1 - x0) * static_cast<uint64_t>(y1 - y0);
}

// A frame's draws land on one canvas, in order. Each band replays all of them cut to its own rows, so the
// bands never touch the same pixel and the result is the one a single pass gives.
void RenderDevice::FlushPending() {
  if (pending_.empty()) return;
  MakeDueCopies();
  const int height = pending_.front().canvas.height;
  // A small picture or a draw or two is not worth waking the workers for.
  const unsigned bands = (height >= 128 && pending_.size() >= 4 && bands_) ? bands_->Bands() : 1;
  // The screen is cut in a few strips per worker, each worker taking the next strip left: the rows of a
  // frame cost unevenly (the dolls stand in the middle), so fixed bands would leave most workers waiting
  // for the one with the dolls.
  const unsigned strips = bands > 1 ? std::min<unsigned>(bands * kStripsPerWorker, static_cast<unsigned>(height / 16)) : 1;
  for (const PendingDraw& draw : pending_) drawnPixels_ += AreaDrawn(draw);
  auto drawBand = [&](unsigned band) {
    const int y0 = static_cast<int>(static_cast<int64_t>(height) * band / strips);
    const int y1 = static_cast<int>(static_cast<int64_t>(height) * (band + 1) / strips);
    for (const PendingDraw& draw : pending_) {
      PixelCanvas cut = draw.canvas;
      if (draw.kind == PendingDraw::Kind::Clear) {
        cut.clipY0 = y0;
        cut.clipY1 = y1;
      } else {
        cut.clipY0 = std::max(cut.clipY0, y0);
        cut.clipY1 = std::min(cut.clipY1, y1);
        if (cut.clipY0 >= cut.clipY1) continue;
      }
      DrawPending(draw, cut);
    }
  };
  if (bands > 1) {
    std::atomic<unsigned> next{0};
    bands_->Run([&](unsigned) {
      for (unsigned strip = next.fetch_add(1); strip < strips; strip = next.fetch_add(1)) drawBand(strip);
    });
  } else {
    drawBand(0);
  }
  pending_.clear();
}

RenderDevice::~RenderDevice() {
  pending_.clear();
  bands_.reset();
  scaledCopies_.reset();
  // Copies and targets first, while the renderer that made them still exists; textures and targets that
  // outlive us then see the link cleared and leave their (already freed) SDL objects alone.
  uploads_->ReleaseAll();
  if (images_) images_->ReleaseAll();
  canvas_.reset();
  link_->renderer = nullptr;
  uploads_.reset();
  renderer_.reset();
  surface_.reset();
}

int RenderDevice::Width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return w;
}

int RenderDevice::Height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  return h;
}

int RenderDevice::TargetWidth() const {
  SDL_Texture* target = SDL_GetRenderTarget(renderer_.get());
  if (!target) return Width();
  int w = 0;
  SDL_QueryTexture(target, nullptr, nullptr, &w, nullptr);
  return w;
}

int RenderDevice::TargetHeight() const {
  SDL_Texture* target = SDL_GetRenderTarget(renderer_.get());
  if (!target) return Height();
  int h = 0;
  SDL_QueryTexture(target, nullptr, nullptr, nullptr, &h);
  return h;
}

void RenderDevice::Clear(Color color) {
  if (canvas_) {
    if (auto canvas = canvas_->Begin(std::nullopt, true)) {
      // Whatever was kept would be painted over: only the clear is drawn.
      coveredDraws_ += pending_.size();
      pending_.clear();
      PendingDraw clear;
      clear.kind = PendingDraw::Kind::Clear;
      clear.canvas = *canvas;
      clear.color = Color32::From(color);
      pending_.push_back(std::move(clear));
      return;
    }
    FlushPending();
  }
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_.get());
}

void RenderDevice::SetClipRect(Rect pixels) {
  const int x0 = static_cast<int>(std::floor(pixels.xMin())), y0 = static_cast<int>(std::floor(pixels.yMin()));
  const int x1 = static_cast<int>(std::ceil(pixels.xMax())), y1 = static_cast<int>(std::ceil(pixels.yMax()));
  // SDL reads an empty rectangle as "no clipping"; an empty mask must hide everything instead.
  const SDL_Rect rect{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  if (rect.w == 0 || rect.h == 0) {
    const SDL_Rect offTarget{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_.get(), &offTarget);
  } else {
    SDL_RenderSetClipRect(renderer_.get(), &rect);
  }
  clip_ = pixels;
}

void RenderDevice::ClearClip() {
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  clip_.reset();
}

void RenderDevice::DrawQuad(const Quad& quad) {
  if (canvas_) {
    std::shared_ptr<const SoftwareImage> snapshot;
    if (quad.texture) {
      snapshot = images_->Lookup(*quad.texture, quad.blend == BlendMode::Premultiplied);
      if (!snapshot) return;
    }
    const SoftwareImage* image = snapshot.get();
    if (SoftwareRasterizer::CanDraw(quad, image, clip_)) {
      if (auto canvas = canvas_->Begin(clip_, false)) {
        PendingDraw draw;
        draw.kind = PendingDraw::Kind::Quad;
        draw.canvas = *canvas;
        draw.quad = quad;
        draw.quad.texture = nullptr;  // borrowed for the call only; the snapshot holds the pixels
        draw.image = std::move(snapshot);
        draw.clip = clip_;
        // An opaque picture over the whole target (a backdrop, a full-screen card): nothing kept so far
        // would show, so it is not drawn at all.
        if (image && SoftwareRasterizer::CoversWholeCanvas(*canvas, quad, *image, clip_)) {
          coveredDraws_ += pending_.size();
          pending_.clear();
        }
        if (scaledCopies_ && image && SoftwareRasterizer::IsScaledBilinearCopy(quad, *image, clip_, draw.job)) {
          ScaledCopyCache::Found found = scaledCopies_->Find(draw.image, draw.job);
          if (found.copy) {
            draw.kind = PendingDraw::Kind::ScaledCopy;
            draw.image = std::move(found.copy);
          }
          draw.copyDue = found.due;
        }
        pending_.push_back(std::move(draw));
        return;
      }
    }
    FlushPending();
    canvas_->HandToSdl();
  }
  DrawWithSdl(quad);
}

void RenderDevice::DrawWithSdl(const Quad& quad) {
  SDL_Texture* texture = nullptr;
  const bool premultiplied = quad.blend == BlendMode::Premultiplied;
  if (quad.texture) {
    const auto uploaded = uploads_->Lookup(*quad.texture, premultiplied);
    if (!uploaded.texture) return;
    if (DrawAsCopy(quad, uploaded)) return;
    texture = uploaded.texture;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, ToSdl(quad.blend));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_.get(), ToSdl(quad.blend));
  }
  // Texture uvs are bottom-up like our pixels; SDL's run top-down.
  const Vec2 uv[4] = {{quad.uvMin.x, 1.0f - quad.uvMin.y},
                      {quad.uvMax.x, 1.0f - quad.uvMin.y},
                      {quad.uvMax.x, 1.0f - quad.uvMax.y},
                      {quad.uvMin.x, 1.0f - quad.uvMax.y}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    const Color color = premultiplied && !quad.texture ? Unpremultiply(quad.colors[i]) : quad.colors[i];
    vertices[i].position = {quad.corners[i].x, quad.corners[i].y};
    vertices[i].color = ToSdl(color);
    vertices[i].tex_coord = {uv[i].x, uv[i].y};
  }
  // One triangle per call: given both at once, SDL's software renderer spots an upright rectangle and
  // redraws it as a copy, which cannot show a quarter-turned picture and comes out mirrored.
  static constexpr int kFirst[3] = {0, 1, 2};
  static constexpr int kSecond[3] = {0, 2, 3};
  SDL_RenderGeometry(renderer_.get(), texture, vertices, 4, kFirst, 3);
  SDL_RenderGeometry(renderer_.get(), texture, vertices, 4, kSecond, 3);
}

// Most sprites are upright rectangles with one tint and a whole-pixel source rect. SDL's blitter draws
// those many times faster than its triangle rasterizer (which the software renderer runs per pixel), so
// they go through a copy; the picture is the same.
bool RenderDevice::DrawAsCopy(const Quad& quad, const TextureUploadCache::Uploaded& uploaded) {
  const auto& c = quad.corners;
  const auto& col = quad.colors;
  if (!(col[0] == col[1] && col[0] == col[2] && col[0] == col[3])) return false;
  constexpr float kEps = 1e-3f;
  auto near = [](float a, float b) { return std::fabs(a - b) < kEps; };
  if (!near(c[0].y, c[1].y) || !near(c[2].y, c[3].y) || !near(c[0].x, c[3].x) || !near(c[1].x, c[2].x)) {
    return false;
  }
  const float dstW = std::fabs(c[1].x - c[0].x), dstH = std::fabs(c[0].y - c[3].y);
  if (dstW < kEps || dstH < kEps) return true;  // nothing to draw
  const float texW = static_cast<float>(quad.texture->Width() * uploaded.scale);
  const float texH = static_cast<float>(quad.texture->Height() * uploaded.scale);
  const float u0 = std::min(quad.uvMin.x, quad.uvMax.x) * texW, u1 = std::max(quad.uvMin.x, quad.uvMax.x) * texW;
  const float v0 = (1.0f - std::max(quad.uvMin.y, quad.uvMax.y)) * texH;
  const float v1 = (1.0f - std::min(quad.uvMin.y, quad.uvMax.y)) * texH;
  auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-2f; };
  if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1)) return false;
  const SDL_Rect src{static_cast<int>(std::round(u0)), static_cast<int>(std::round(v0)),
                     static_cast<int>(std::round(u1 - u0)), static_cast<int>(std::round(v1 - v0))};
  if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0) return false;
  const bool flipH = (quad.uvMin.x > quad.uvMax.x) != (c[0].x > c[1].x);
  const bool flipV = (quad.uvMin.y > quad.uvMax.y) != (c[0].y < c[3].y);
  // Whole target pixels: a fractional size would send the software blitter down its scaling path.
  // Each edge rounded on its own, as the headless drawing does: pieces that meet at an edge leave no seam.
  const float left = std::round(std::min(c[0].x, c[1].x)), top = std::round(std::min(c[0].y, c[3].y));
  const SDL_FRect dst{left, top, std::max(1.0f, std::round(std::max(c[0].x, c[1].x)) - left),
                      std::max(1.0f, std::round(std::max(c[0].y, c[3].y)) - top)};
  const SDL_Color tint = ToSdl(col[0]);
  SDL_SetTextureColorMod(uploaded.texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(uploaded.texture, tint.a);
  const bool skipBlend = uploaded.opaque && tint.a == 255 && quad.blend != BlendMode::Additive;
  SDL_SetTextureBlendMode(uploaded.texture, skipBlend ? SDL_BLENDMODE_NONE : ToSdl(quad.blend));
  const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(renderer_.get(), uploaded.texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  return true;
}

void RenderDevice::FillRect(Rect pixels, Color color, BlendMode blend) {
  const SDL_Color c = ToSdl(blend == BlendMode::Premultiplied ? Unpremultiply(color) : color);
  if (canvas_) {
    if (auto canvas = canvas_->Begin(clip_, false)) {
      PendingDraw fill;
      fill.kind = PendingDraw::Kind::Fill;
      fill.canvas = *canvas;
      fill.rect = pixels;
      fill.color = {c.r, c.g, c.b, c.a};
      fill.blend = blend;
      pending_.push_back(std::move(fill));
      return;
    }
    FlushPending();
    canvas_->HandToSdl();
  }
  SDL_SetRenderDrawBlendMode(renderer_.get(), ToSdl(blend));
  SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
  const SDL_FRect rect{pixels.x, pixels.y, pixels.width, pixels.height};
  SDL_RenderFillRectF(renderer_.get(), &rect);
}

std::unique_ptr<RenderTarget> RenderDevice::CreateRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0 || width > Texture::kMaxDimension || height > Texture::kMaxDimension) {
    PlatformLog::Error("render: render target size " + std::to_string(width) + "x" + std::to_string(height) +
                       " is not valid");
    return nullptr;
  }
  SdlTexturePtr texture(
      SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
  if (!texture) {
    PlatformLog::Error(std::string("render: cannot create a render target: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  auto target = std::make_unique<RenderTarget>(link_, std::move(texture), width, height);
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_.get());
  if (canvas_) {
    FlushPending();
    canvas_->Settle();
  }
  SDL_SetRenderTarget(renderer_.get(), target->Native());
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 0);
  SDL_RenderClear(renderer_.get());
  SDL_SetRenderTarget(renderer_.get(), previous);
  return target;
}

bool RenderDevice::SetRenderTarget(RenderTarget* target) {
  SDL_Texture* native = target ? target->Native() : nullptr;
  if (target && !native) return false;
  return SwitchTarget(native);
}

bool RenderDevice::SwitchTarget(SDL_Texture* native) {
  if (canvas_) {
    FlushPending();
    canvas_->Settle();
  }
  ClearClip();
  if (SDL_SetRenderTarget(renderer_.get(), native) != 0) {
    PlatformLog::Error(std::string("render: cannot switch render target: ") + SDL_GetError());
    return false;
  }
  ClearClip();
  return true;
}

std::shared_ptr<Texture> RenderDevice::ReadPixels() {
  const int w = TargetWidth(), h = TargetHeight();
  if (w <= 0 || h <= 0) return nullptr;
  if (canvas_) {
    FlushPending();
    if (auto latest = canvas_->Latest(); latest && latest->width == w && latest->height == h &&
                                         w <= Texture::kMaxDimension && h <= Texture::kMaxDimension) {
      // Straight into the new texture's own pixels: a 1024 x 1024 picture is 4 MB per copy.
      auto texture = Texture::Create(w, h);
      const std::span<Color32> bottomUp = texture->MutableData();
      for (int y = 0; y < h; ++y) {
        const uint32_t* src = latest->Row(h - 1 - y);
        Color32* dst = bottomUp.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
          const uint32_t p = src[x];
          dst[x] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
                    static_cast<uint8_t>(p >> 24)};
        }
      }
      return texture;
    }
  }
  std::vector<Color32> topDown(static_cast<size_t>(w) * h);
  // ABGR8888 is R, G, B, A in memory on every byte order SDL supports here: our Color32 layout.
  if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, topDown.data(), w * 4) != 0) {
    PlatformLog::Error(std::string("render: cannot read pixels: ") + SDL_GetError());
    return nullptr;
  }
  auto texture = Texture::Create(w, h);
  std::vector<Color32> bottomUp(topDown.size());
  for (int y = 0; y < h; ++y) {
    std::copy_n(topDown.data() + static_cast<size_t>(h - 1 - y) * w, w, bottomUp.data() + static_cast<size_t>(y) * w);
  }
  texture->SetPixels32(bottomUp);
  return texture;
}

void RenderDevice::Present() {
  FlushPending();
  SDL_RenderPresent(renderer_.get());
}

void RenderDevice::SyncForNative() {
  if (!canvas_) return;
  FlushPending();
  canvas_->HandToSdl();
}

ScopedRenderTarget::ScopedRenderTarget(RenderDevice& device, RenderTarget& target)
    : device_(device), previous_(SDL_GetRenderTarget(device.Native())) {
  device_.SetRenderTarget(&target);
}

ScopedRenderTarget::~ScopedRenderTarget() { device_.SwitchTarget(previous_); }

}  // namespace engine
