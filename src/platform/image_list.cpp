// Image lists: archive loading (every defect caught before it can do harm), PNG and BMP
// decoding through SDL_image, textures, and drawing of frames.
#include "platform/image_list.h"

#include "platform/frame_record.h"
#include "platform/oil_archive.h"
#include "platform/screen.h"
#include "platform/screen_native.h"
#include "platform/system.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

// A frame already scaled, turned and flipped, drawn 1:1 from then on. The software renderer
// scales and turns every such draw anew, through a temporary surface; most race sprites that
// are turned or scaled (background tiles, trees, walls, parked cars) keep their transform for
// many frames.
struct TTransformKey {
    int Frame, Flip, Filter, SourceWidth, SourceHeight;
    float ScaleX, ScaleY, Angle;
    bool operator==(const TTransformKey& o) const {
        return Frame == o.Frame && Flip == o.Flip && Filter == o.Filter && SourceWidth == o.SourceWidth &&
               SourceHeight == o.SourceHeight && ScaleX == o.ScaleX && ScaleY == o.ScaleY && Angle == o.Angle;
    }
};
struct TTransformKeyHash {
    size_t operator()(const TTransformKey& k) const {
        size_t h = std::hash<float>()(k.Angle);
        h = h * 31 + std::hash<float>()(k.ScaleX);
        h = h * 31 + std::hash<float>()(k.ScaleY);
        return h * 31 + size_t(k.Frame * 8 + k.Flip * 2 + k.Filter);
    }
};
struct TCachedTransform {
    SDL_Texture* Texture = nullptr; // null until the transform has been seen twice
    int Width = 0, Height = 0;
    float OffsetX = 0, OffsetY = 0; // top-left corner relative to the unturned tile's
    uint64_t LastUsed = 0;
};

namespace {

SDL_Surface* ToRgba(SDL_Surface* surface) {
    if (!surface || surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    return rgba;
}

} // namespace

// An archive's pictures, decoded in the background: a thread reads the file and its index, then
// it and helpers (one per further core) decode the pictures, largest first, so that no core is
// left with a big picture at the end. A picture asked for before it is decoded is decoded at
// once on the asking thread, so a screen waits only for the pictures it draws.
class TArchivePictures {
  public:
    static std::shared_ptr<TArchivePictures> Start(const std::string& path) {
        // SDL_image sets itself up once, here, before the workers use it.
        IMG_Init(IMG_INIT_PNG);
        std::shared_ptr<TArchivePictures> p(new TArchivePictures(path));
        p->Threads.emplace_back([raw = p.get()] { raw->Read(); });
        return p;
    }
    ~TArchivePictures() {
        for (std::thread& t : Threads) t.join();
        for (SDL_Surface* s : Surfaces)
            if (s) SDL_FreeSurface(s);
    }
    const std::string& Path() const { return FilePath; }
    // Waits for the index; returns why the file cannot be used, or "".
    std::string WaitForIndex() {
        std::unique_lock<std::mutex> lock(Mutex);
        Changed.wait(lock, [this] { return Indexed; });
        return Error;
    }
    // After WaitForIndex.
    const std::vector<oil::TEntry>& Entries() const { return Index; }
    // The decoded picture `i`, once (nullptr when it cannot be decoded). With `wait`, a picture
    // not decoded yet is decoded here, even when a worker has begun it: the workers run at a
    // lower priority, and the asking thread must not wait for one that other programs keep
    // from running (whichever copy is done first is kept). Without `wait`, gives it only when
    // ready; false when not ready.
    bool Take(size_t i, bool wait, SDL_Surface*& surface) {
        if (wait && !IsDone(i)) {
            Claim(i);
            Decode(i);
        }
        std::lock_guard<std::mutex> lock(Mutex);
        if (!Done[i]) return false;
        surface = Surfaces[i];
        Surfaces[i] = nullptr;
        return true;
    }

    // The asking thread joins the workers, at its own priority, until every picture is begun.
    void Help() {
        for (size_t n = Next++; n < Order.size(); n = Next++)
            if (Claim(Order[n])) Decode(Order[n]);
    }

  private:
    explicit TArchivePictures(std::string path) : FilePath(std::move(path)) {}

    void Read() {
        std::string error;
        {
            std::ifstream in(FilePath, std::ios::binary | std::ios::ate);
            if (!in) {
                error = "cannot open the file";
            } else {
                File.resize(size_t(std::max<std::streamoff>(0, in.tellg())));
                in.seekg(0);
                if (!in.read(reinterpret_cast<char*>(File.data()), std::streamsize(File.size())))
                    File.clear();
            }
        }
        if (error.empty()) oil::ReadIndex(File, Index, error);
        if (!error.empty()) Index.clear();
        Surfaces.assign(Index.size(), nullptr);
        Done.assign(Index.size(), 0);
        Claimed = std::make_unique<std::atomic<bool>[]>(Index.size());
        Order.resize(Index.size());
        for (size_t i = 0; i < Order.size(); ++i) Order[i] = i;
        std::stable_sort(Order.begin(), Order.end(),
                         [&](size_t a, size_t b) { return Index[a].DataLength > Index[b].DataLength; });
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Error = error;
            Indexed = true;
        }
        Changed.notify_all();
        if (Index.empty()) return;
        // The helpers are started by this thread alone, so the list of threads is not shared.
        const size_t helpers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8) - 1;
        std::vector<std::thread> threads;
        for (size_t t = 0; t < std::min(helpers, Index.size() - 1); ++t)
            threads.emplace_back([this] {
                Work();
                SDL_TLSCleanup();
            });
        Work();
        for (std::thread& t : threads) t.join();
        // SDL keeps an error text per thread (a damaged picture sets one); threads SDL did not
        // start must free theirs before they end.
        SDL_TLSCleanup();
    }

    void Work() {
        Yield();
        Help();
    }

    bool Claim(size_t i) { return !Claimed[i].exchange(true); }

    // The workers give way to the program's own thread, which opens the window and draws the
    // first frame meanwhile (and decodes what that frame needs itself): they run at a lower
    // priority, under the ordinary time-sharing policy even when the program was started
    // under a real-time one.
    static void Yield() {
        sched_param normal{};
        pthread_setschedparam(pthread_self(), SCHED_OTHER, &normal);
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 10);
    }

    void Decode(size_t i) {
        const oil::TEntry& e = Index[i];
        SDL_RWops* rw = SDL_RWFromConstMem(File.data() + e.DataOffset, int(e.DataLength));
        SDL_Surface* surface = ToRgba(rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr);
        {
            std::lock_guard<std::mutex> lock(Mutex);
            if (!Done[i]) {
                Surfaces[i] = surface;
                Done[i] = 1;
                surface = nullptr;
            }
        }
        // A copy decoded second is not needed.
        if (surface) SDL_FreeSurface(surface);
    }

    bool IsDone(size_t i) {
        std::lock_guard<std::mutex> lock(Mutex);
        return Done[i] != 0;
    }

    const std::string FilePath;
    std::vector<std::thread> Threads; // the reader, which starts and joins the helpers
    // Written by the reader before Indexed is set, read-only after.
    std::vector<uint8_t> File;
    std::vector<oil::TEntry> Index;
    std::vector<size_t> Order;
    std::unique_ptr<std::atomic<bool>[]> Claimed;
    std::atomic<size_t> Next{0};
    // Under the mutex.
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Indexed = false;
    std::string Error;
    std::vector<SDL_Surface*> Surfaces;
    std::vector<uint8_t> Done;
};

struct TImageNative {
    SDL_Surface* Surface = nullptr; // decoded picture, kept until prepared
    SDL_Texture* Texture = nullptr;
    // Until its picture is taken from the archive decoding in the background.
    std::shared_ptr<TArchivePictures> Pictures;
    size_t PictureIndex = 0;
    // An item of a list loaded in two steps gets its texture when first drawn, unless the list
    // is prepared before.
    bool TextureOnFirstDraw = false;
    bool Broken = false; // its picture could not be decoded: it draws nothing
    std::unordered_map<TTransformKey, TCachedTransform, TTransformKeyHash> Transforms;
    uint64_t LastSweep = 0;
    void ClearTransforms() {
        for (auto& entry : Transforms)
            if (entry.second.Texture) SDL_DestroyTexture(entry.second.Texture);
        Transforms.clear();
    }
    ~TImageNative() {
        ClearTransforms();
        if (Texture) SDL_DestroyTexture(Texture);
        if (Surface) SDL_FreeSurface(Surface);
    }
};

namespace {

// The archive prefetched since the program started (joined at exit if never taken).
std::shared_ptr<TArchivePictures> Prefetched;

// Moves an item's picture out of its archive (see TArchivePictures::Take); a picture that
// cannot be decoded, or is not of the indexed size, marks the item broken. False while the
// picture is still being decoded.
bool TakePicture(TOmegaImageItem& item, bool wait) {
    TImageNative& n = item.Native();
    if (!n.Pictures) return true;
    SDL_Surface* surface = nullptr;
    if (!n.Pictures->Take(n.PictureIndex, wait, surface)) return false;
    n.Pictures.reset();
    if (!surface || surface->w != item.Width() || surface->h != item.Height()) {
        if (surface) SDL_FreeSurface(surface);
        n.Broken = true;
        return true;
    }
    n.Surface = surface;
    return true;
}

void MakeTexture(SDL_Renderer* renderer, TOmegaImageItem& item) {
    TImageNative& n = item.Native();
    if (n.Texture || !n.Surface) return;
    n.ClearTransforms();
    n.Texture = SDL_CreateTextureFromSurface(renderer, n.Surface);
    if (!n.Texture) {
        std::fprintf(stderr, "vorlatch: cannot prepare %s: %s\n", item.Name().c_str(), SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(n.Texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(n.Surface);
    n.Surface = nullptr;
}

} // namespace

void PrefetchImageArchive(const std::string& path) {
    if (!Prefetched) Prefetched = TArchivePictures::Start(path);
}

TOmegaImageItem::TOmegaImageItem(std::string name, int width, int height, int tileWidth, int tileHeight)
    : ItemName(std::move(name)), PictureWidth(width), PictureHeight(height),
      TileWidth(std::clamp(tileWidth, 1, std::max(1, width))),
      TileHeight(std::clamp(tileHeight, 1, std::max(1, height))),
      NativeState(std::make_unique<TImageNative>()) {}

TOmegaImageItem::~TOmegaImageItem() = default;

void TOmegaImageItem::SetPatternWidth(int width) {
    TileWidth = std::clamp(width, 1, std::max(1, PictureWidth));
}

int TOmegaImageItem::PatternCount() const {
    return std::max(1, PictureWidth / TileWidth) * std::max(1, PictureHeight / TileHeight);
}

void TOmegaImageItem::FrameOrigin(int frame, int& left, int& top) const {
    int columns = std::max(1, PictureWidth / TileWidth);
    frame = std::clamp(frame, 0, PatternCount() - 1);
    left = TileWidth * (frame % columns);
    top = TileHeight * (frame / columns);
}

bool TOmegaImageItem::Prepared() const {
    return NativeState->Texture != nullptr;
}

bool TOmegaImageItem::Drawable() const {
    const TImageNative& n = *NativeState;
    return (n.Texture || (n.TextureOnFirstDraw && !n.Broken)) && ActiveRenderer(Screen);
}

namespace {

// The frame's rectangle in the picture, cut at the picture's edge (a shortened tile stays inside).
SDL_Rect SourceRect(const TOmegaImageItem& item, int frame) {
    SDL_Rect src;
    item.FrameOrigin(frame, src.x, src.y);
    src.w = std::min(item.PatternWidth(), item.Width() - src.x);
    src.h = std::min(item.PatternHeight(), item.Height() - src.y);
    return src;
}

SDL_Texture* ReadyTexture(TOmegaScreen* screen, TOmegaImageItem& item, uint8_t r, uint8_t g, uint8_t b,
                          uint8_t a) {
    TImageNative& native = item.Native();
    // A picture still decoding in the background is waited for when it is first drawn.
    if (!native.Texture && native.TextureOnFirstDraw && ActiveRenderer(screen)) {
        TakePicture(item, true);
        MakeTexture(screen->Native().Renderer, item);
    }
    if (!native.Texture || !ActiveRenderer(screen)) return nullptr;
    SDL_SetTextureColorMod(native.Texture, r, g, b);
    SDL_SetTextureAlphaMod(native.Texture, a);
    SDL_SetTextureScaleMode(native.Texture,
                            screen->TextureFilterLinear() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return native.Texture;
}

} // namespace

void TOmegaImageItem::Draw(int frame, int x, int y) {
    TDrawTimer timer;
    SDL_Texture* texture = ReadyTexture(Screen, *this, 255, 255, 255, 255);
    if (!texture) return;
    SDL_Rect src = SourceRect(*this, frame);
    SDL_Rect dst = {x, y, src.w, src.h};
    FrameCopy(Screen->Native().Renderer, texture, &src, &dst);
}

void TOmegaImageItem::StretchDraw(int frame, int x, int y, int width, int height) {
    TDrawTimer timer;
    SDL_Texture* texture = ReadyTexture(Screen, *this, 255, 255, 255, 255);
    if (!texture) return;
    SDL_Rect src = SourceRect(*this, frame), dst = {x, y, width, height};
    FrameCopy(Screen->Native().Renderer, texture, &src, &dst);
}

void TOmegaImageItem::DrawRegion(int left, int top, int width, int height, int x, int y) {
    TDrawTimer timer;
    SDL_Texture* texture = ReadyTexture(Screen, *this, 255, 255, 255, 255);
    if (!texture) return;
    SDL_Rect src = {left, top, width, height}, dst = {x, y, width, height};
    FrameCopy(Screen->Native().Renderer, texture, &src, &dst);
}

namespace {

// Transforms not drawn for a few seconds go, so turning sprites cannot fill the memory.
void SweepTransforms(TImageNative& n, uint64_t now) {
    if (now - n.LastSweep <= 180) return;
    n.LastSweep = now;
    for (auto it = n.Transforms.begin(); it != n.Transforms.end();) {
        if (now - it->second.LastUsed > 180) {
            if (it->second.Texture) SDL_DestroyTexture(it->second.Texture);
            it = n.Transforms.erase(it);
        } else {
            ++it;
        }
    }
}

// Draws the turned and scaled frame once into a texture of its own for the cache entry; false
// when no target texture can be made.
bool RenderTransform(TCachedTransform& c, SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src,
                     const TDrawParams& p, int flip, const SDL_FPoint& centre, const SDL_FRect& dst) {
    // The turned rectangle's bounds about the pivot, with a pixel to spare on each side.
    const double a = double(p.Angle) * M_PI / 180.0, ca = std::cos(a), sa = std::sin(a);
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (int corner = 0; corner < 4; ++corner) {
        const float x = (corner & 1 ? dst.w : 0) - centre.x, y = (corner & 2 ? dst.h : 0) - centre.y;
        const float rx = float(x * ca - y * sa), ry = float(x * sa + y * ca);
        minX = std::min(minX, rx), maxX = std::max(maxX, rx);
        minY = std::min(minY, ry), maxY = std::max(maxY, ry);
    }
    c.Width = int(std::ceil(maxX - minX)) + 2;
    c.Height = int(std::ceil(maxY - minY)) + 2;
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, c.Width, c.Height);
    if (!target) return false;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, target);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    // Copied without blending and without modulation: the picture's own colours and opacity,
    // turned; each draw then modulates and blends the result.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_BlendMode blend;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_FRect inside = {1 - minX - centre.x, 1 - minY - centre.y, dst.w, dst.h};
    SDL_RenderCopyExF(renderer, texture, &src, &inside, p.Angle, &centre, SDL_RendererFlip(flip));
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetRenderTarget(renderer, previous);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(target, SDL_ScaleModeNearest);
    c.Texture = target;
    c.OffsetX = minX - 1 + centre.x;
    c.OffsetY = minY - 1 + centre.y;
    return true;
}

// Draws a scaled or turned frame from the item's transform cache, or returns nullptr for the
// caller to draw it directly (the first time a transform is seen, or when no target can be made).
SDL_Texture* CachedTransform(TOmegaScreen* screen, TImageNative& n, SDL_Renderer* renderer,
                             SDL_Texture* texture, const SDL_Rect& src, const TDrawParams& p, float sx,
                             float sy, int flip, const SDL_FPoint& centre, const SDL_FRect& dst) {
    const uint64_t now = screen->FrameCount();
    SweepTransforms(n, now);
    const TTransformKey key{p.Frame, flip,   screen->TextureFilterLinear() ? 1 : 0, src.w, src.h, sx,
                            sy,      p.Angle};
    auto found = n.Transforms.find(key);
    if (found == n.Transforms.end()) {
        // Seen once: drawn directly. A transform used again in a later frame is cached.
        TCachedTransform fresh;
        fresh.LastUsed = now;
        n.Transforms.emplace(key, fresh);
        return nullptr;
    }
    TCachedTransform& c = found->second;
    if (!c.Texture) {
        if (c.LastUsed == now) return nullptr;
        if (!RenderTransform(c, renderer, texture, src, p, flip, centre, dst)) return nullptr;
    }
    c.LastUsed = now;
    SDL_SetTextureColorMod(c.Texture, p.R, p.G, p.B);
    SDL_SetTextureAlphaMod(c.Texture, p.A);
    const SDL_Rect at = {int(std::lround(dst.x + c.OffsetX)), int(std::lround(dst.y + c.OffsetY)), c.Width,
                         c.Height};
    FrameCopy(renderer, c.Texture, nullptr, &at);
    return c.Texture;
}

} // namespace

void TOmegaImageItem::DrawTransformed(const TDrawParams& p) {
    TDrawTimer timer;
    SDL_Rect src = SourceRect(*this, p.Frame);
    float sx = p.ScaleX == 0 ? 1.0f : p.ScaleX;
    float sy = p.ScaleY == 0 ? 1.0f : p.ScaleY;
    {
        // A sprite wholly outside the picture draws nothing; the software renderer would still
        // scale and turn it before clipping, so it is skipped here. The test uses the circle
        // about the pivot that holds the sprite at any angle.
        const float w = src.w * std::fabs(sx), h = src.h * std::fabs(sy);
        const float px = p.X + p.CenterX * TileWidth, py = p.Y + p.CenterY * TileHeight;
        const float cx = p.CenterX * w, cy = p.CenterY * h;
        const float reach = p.Angle == 0 ? 0.0f : std::hypot(std::max(cx, w - cx), std::max(cy, h - cy));
        const float left = p.Angle == 0 ? px - cx : px - reach,
                    right = p.Angle == 0 ? px - cx + w : px + reach;
        const float top = p.Angle == 0 ? py - cy : py - reach,
                    bottom = p.Angle == 0 ? py - cy + h : py + reach;
        if (right < 0 || bottom < 0 || left > TOmegaScreen::VirtualWidth || top > TOmegaScreen::VirtualHeight)
            return;
    }
    SDL_Texture* texture = ReadyTexture(Screen, *this, p.R, p.G, p.B, p.A);
    if (!texture) return;
    SDL_Renderer* renderer = Screen->Native().Renderer;
    // A negative scale is a mirror about the pivot.
    bool mirrorX = p.MirrorX != (sx < 0), mirrorY = p.MirrorY != (sy < 0);
    int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    sx = std::fabs(sx);
    sy = std::fabs(sy);
    if (sx == 1 && sy == 1 && p.Angle == 0) {
        // The common case stays on whole pixels: one texel to one pixel.
        SDL_Rect dst = {p.X, p.Y, src.w, src.h};
        if (flip == 0)
            FrameCopy(renderer, texture, &src, &dst);
        else
            FrameCopyEx(renderer, texture, &src, dst, SDL_RendererFlip(flip));
        return;
    }
    float pivotX = p.X + p.CenterX * TileWidth, pivotY = p.Y + p.CenterY * TileHeight;
    float w = src.w * sx, h = src.h * sy;
    SDL_FRect dst = {pivotX - p.CenterX * TileWidth * sx, pivotY - p.CenterY * TileHeight * sy, w, h};
    SDL_FPoint centre = {p.CenterX * TileWidth * sx, p.CenterY * TileHeight * sy};
    if (CachedTransform(Screen, *NativeState, renderer, texture, src, p, sx, sy, flip, centre, dst)) return;
    FrameCopyEx(renderer, texture, &src, dst, p.Angle, &centre, SDL_RendererFlip(flip));
}

bool TOmegaImageList::BeginLoading(const std::string& path) {
    Clear();
    LoadingPath = path;
    std::shared_ptr<TArchivePictures> pictures;
    if (Prefetched && Prefetched->Path() == path)
        pictures = std::move(Prefetched);
    else
        pictures = TArchivePictures::Start(path);
    std::string error = pictures->WaitForIndex();
    if (!error.empty()) return Refuse(path, error);
    const std::vector<oil::TEntry>& entries = pictures->Entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const oil::TEntry& e = entries[i];
        auto item = std::make_unique<TOmegaImageItem>(e.Name, int(e.Width), int(e.Height), int(e.TileWidth),
                                                      int(e.TileHeight));
        item->SetScreen(Screen);
        item->Native().Pictures = pictures;
        item->Native().PictureIndex = i;
        item->Native().TextureOnFirstDraw = true;
        Items_.push_back(std::move(item));
    }
    return true;
}

bool TOmegaImageList::FinishLoading() {
    std::string error;
    for (auto& item : Items_)
        if (item->Native().Pictures) {
            item->Native().Pictures->Help();
            break;
        }
    for (auto& item : Items_) {
        TImageNative& n = item->Native();
        TakePicture(*item, true);
        if (n.Broken && error.empty()) error = "the picture of " + item->Name() + " cannot be decoded";
    }
    if (error.empty()) return true;
    // Items may be in use already (sprites hold them): they stay, and draw nothing.
    for (auto& item : Items_) {
        TImageNative& n = item->Native();
        n.ClearTransforms();
        if (n.Texture) SDL_DestroyTexture(n.Texture);
        if (n.Surface) SDL_FreeSurface(n.Surface);
        n.Texture = nullptr;
        n.Surface = nullptr;
        n.Broken = true;
    }
    return Refuse(LoadingPath, error);
}

bool TOmegaImageList::LoadFromFile(const std::string& path) {
    if (!BeginLoading(path)) return false;
    if (FinishLoading()) return true;
    Clear();
    return false;
}

bool TOmegaImageList::Refuse(const std::string& path, const std::string& error) {
    std::fprintf(stderr, "vorlatch: %s: %s\n", path.c_str(), error.c_str());
    // Which file, and where it was looked for: the player can then put it back.
    char* folder = getcwd(nullptr, 0);
    const std::string where = path.empty() || path[0] == '/' || !folder ? path : folder + ("/" + path);
    std::free(folder);
    ShowMessage(std::string(LoadError) + " " + where + ": " + error + ".");
    return false;
}

bool TOmegaImageList::AddFromFile(const std::string& path, const std::string& name) {
    SDL_Surface* surface = ToRgba(IMG_Load(path.c_str()));
    if (!surface) return false;
    auto item = std::make_unique<TOmegaImageItem>(name, surface->w, surface->h, surface->w, surface->h);
    item->SetScreen(Screen);
    item->Native().Surface = surface;
    Items_.push_back(std::move(item));
    return true;
}

TOmegaImageItem* TOmegaImageList::AddPixels(const std::string& name, int width, int height, int tileWidth,
                                            int tileHeight, const std::vector<uint32_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height)) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            uint32_t c = rgba[size_t(y) * size_t(width) + size_t(x)];
            row[x * 4 + 0] = Uint8(c >> 24);
            row[x * 4 + 1] = Uint8(c >> 16);
            row[x * 4 + 2] = Uint8(c >> 8);
            row[x * 4 + 3] = Uint8(c);
        }
    }
    auto item = std::make_unique<TOmegaImageItem>(name, width, height, tileWidth, tileHeight);
    item->SetScreen(Screen);
    item->Native().Surface = surface;
    Items_.push_back(std::move(item));
    return Items_.back().get();
}

void TOmegaImageList::Prepare() {
    SDL_Renderer* renderer = Screen ? Screen->Native().Renderer : nullptr;
    if (!renderer) return;
    // Pictures still decoding get their texture when first drawn (or here, on a later call).
    for (auto& item : Items_)
        if (TakePicture(*item, false)) MakeTexture(renderer, *item);
}

void TOmegaImageList::Clear() {
    Items_.clear();
}

TOmegaImageItem* TOmegaImageList::Items(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return Items_[size_t(index)].get();
}

TOmegaImageItem* TOmegaImageList::Find(const std::string& name) const {
    int index = IndexOf(name);
    return index < 0 ? nullptr : Items_[size_t(index)].get();
}

int TOmegaImageList::IndexOf(const std::string& name) const {
    for (size_t i = 0; i < Items_.size(); ++i)
        if (Items_[i]->Name() == name) return int(i);
    return -1;
}
