/*
 * Draw turns a text item into pixel sizes and asks Get for white textures, which come from the
 * cache or are rendered with a face from Font, broken into lines by Wrap; Draw then tints and
 * places them. Measure goes through the same Font and Wrap, so layout and drawing break lines by
 * one rule. Open faces and textures each sit in a list ordered by use, beside a lookup holding
 * iterators into that list, so list and lookup must change together. The frame counter that
 * NewFrame advances decides what is old enough to close or evict. The mapped font files lie
 * beneath the open faces and must outlive them.
 */
#include "engine/sdl/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"

namespace engine::sdl {

namespace {
constexpr const char* kFallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kFallbackItalic = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf";
constexpr const char* kFallbackBoldItalic = "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf";

bool Exists(const std::string& path) { return std::ifstream(path).good(); }
}  // namespace

// A failure at any step leaves data null and size 0, so empty() is how callers learn that the file
// could not be mapped.
FontLibrary::MappedFile::MappedFile(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // A zero length is refused by mmap, so an empty file is treated like a missing one.
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            data = static_cast<const unsigned char*>(p);
            size = static_cast<std::size_t>(st.st_size);
        }
    }
    // The mapping stays valid after its descriptor is closed.
    close(fd);
}

FontLibrary::MappedFile::~MappedFile() {
    if (data) munmap(const_cast<unsigned char*>(data), size);
}

// Unmaps what this object held, then takes over the other's mapping. The source is left null, so
// when it is a temporary, as in the FontLibrary constructor, its destructor does not unmap the
// pages just handed over.
FontLibrary::MappedFile& FontLibrary::MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        if (data) munmap(const_cast<unsigned char*>(data), size);
        data = std::exchange(other.data, nullptr);
        size = std::exchange(other.size, 0);
    }
    return *this;
}

// Asks fontconfig first and tries the fixed path only if that gave no usable file. It leaves
// fontconfig initialised, so that several lookups share its tables; the constructor calls FcFini
// after its last one.
std::string FontLibrary::FindFontFile(bool bold, bool italic) {
    std::string found;
    const char* names[] = {"DejaVu Sans", "DejaVu Sans:bold", "DejaVu Sans:oblique", "DejaVu Sans:bold:oblique"};
    const char* fallbacks[] = {kFallbackRegular, kFallbackBold, kFallbackItalic, kFallbackBoldItalic};
    // Index into both arrays, whose order must match: 0 regular, 1 bold, 2 oblique, 3 both. Bold
    // and italic together give 1 + 2 = 3.
    const int face = (bold ? 1 : 0) + (italic ? 2 : 0);
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(names[face]));
        if (pattern) {
            // FcFontMatch expects both substitutions to have been applied to the pattern. It
            // answers with the nearest font it has, which need not be the face asked for.
            FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
                    // The string belongs to the match pattern, so it is copied before that pattern
                    // is destroyed.
                    std::string path = reinterpret_cast<const char*>(file);
                    // Only scalable faces SDL_ttf can open.
                    if (path.size() > 4 &&
                        (path.ends_with(".ttf") || path.ends_with(".otf") || path.ends_with(".TTF")) && Exists(path))
                        found = path;
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
    }
    if (found.empty()) {
        const char* fallback = fallbacks[face];
        if (Exists(fallback)) found = fallback;
    }
    return found;
}

FontLibrary::FontLibrary() {
    // SDL_ttf may already be running for someone else. Only when this object started it does the
    // destructor shut it down.
    _ownsTtf = TTF_WasInit() == 0;
    _ttfReady = !_ownsTtf || TTF_Init() == 0;
    if (!_ttfReady) _ownsTtf = false;
    if (!_ttfReady) {
        Log::Warning(std::string("Text: SDL_ttf could not start (") + TTF_GetError() + "); text will not be drawn");
        return;
    }
    _regularFile = FindFontFile(false);
    if (!_regularFile.empty()) _regular = MappedFile(_regularFile);
    // Without the regular face available() stays false, which makes Font return null, Draw do
    // nothing and Measure fall back to an estimate.
    if (_regular.empty()) {
        FcFini();
        Log::Warning(std::string("Text: no font found (fontconfig has no \"DejaVu Sans\" and ") + kFallbackRegular +
                     " is missing; install fonts-dejavu-core); text will not be drawn");
        _regularFile.clear();
        return;
    }
    std::string boldFile = FindFontFile(true);
    // For a face that is not installed fontconfig can name the upright file again. Comparing the
    // paths catches that and leaves the mapping empty, which tells Font to imitate the style
    // instead.
    if (!boldFile.empty() && boldFile != _regularFile) _bold = MappedFile(boldFile);
    // Slanted faces for <i>; where one is missing FreeType slants the upright face.
    std::string italicFile = FindFontFile(false, true);
    if (!italicFile.empty() && italicFile != _regularFile && italicFile != boldFile) _italic = MappedFile(italicFile);
    std::string boldItalicFile = FindFontFile(true, true);
    if (!boldItalicFile.empty() && boldItalicFile != _regularFile && boldItalicFile != boldFile &&
        boldItalicFile != italicFile)
        _boldItalic = MappedFile(boldItalicFile);
    // The files are found; fontconfig's own tables are no longer needed.
    FcFini();
}

// The order matters: faces close while SDL_ttf is still running and while their files are still
// mapped, since the mappings are members and go only after this body.
FontLibrary::~FontLibrary() {
    DropTextures();
    for (OpenFont& open : _fonts) TTF_CloseFont(open.font);
    _fonts.clear();
    _fontIndex.clear();
    if (_ownsTtf) TTF_Quit();
}

// SDL destroys a renderer's textures along with it, so switch away from a renderer, or destroy
// this object, before that renderer goes.
void FontLibrary::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == _renderer) return;
    DropTextures();
    _renderer = renderer;
}

void FontLibrary::DropTextures() {
    for (auto& [key, entry] : _cache) {
        if (entry.first.fill) SDL_DestroyTexture(entry.first.fill);
        if (entry.first.outline) SDL_DestroyTexture(entry.first.outline);
    }
    _cache.clear();
    _lru.clear();
    _bytes = 0;
}

// Returns an open face for the size and style, or null. The pointer is borrowed from _fonts and a
// later call may close it, so use it soon and do not store it.
TTF_Font* FontLibrary::Font(int px, bool bold, bool italic, int outline) {
    if (!available()) return nullptr;
    // Clamped before the key is built, so sizes out of range share one face: 600 and 700 both
    // become 512.
    px = std::clamp(px, 4, 512);
    const FontKey key{px, bold, italic, outline};
    if (auto it = _fontIndex.find(key); it != _fontIndex.end()) {
        // Splicing moves the node to the front without invalidating the iterator kept in
        // _fontIndex.
        _fonts.splice(_fonts.begin(), _fonts, it->second);
        it->second->frame = _frame;
        return it->second->font;
    }
    // Picks the closest mapped file and notes what it lacks. Bold italic without its own face
    // takes the italic file and fakes the weight, else the bold file and fakes the slant, else the
    // regular file and fakes both.
    const MappedFile* file = &_regular;
    bool fakeBold = false, fakeItalic = false;
    if (bold && italic && !_boldItalic.empty()) {
        file = &_boldItalic;
    } else if (italic && !_italic.empty()) {
        file = &_italic;
        fakeBold = bold;
    } else if (bold && !_bold.empty()) {
        file = &_bold;
        fakeItalic = italic;
    } else {
        fakeBold = bold;
        fakeItalic = italic;
    }
    // The face reads straight from the mapping, which is not copied. The 1 passed below hands the
    // RWops to SDL_ttf, which frees it with the font or when opening fails.
    SDL_RWops* rw = SDL_RWFromConstMem(file->data, static_cast<int>(file->size));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
    if (!font) return nullptr;
    // A face not installed: let FreeType embolden or slant the one there is.
    int style = (fakeBold ? TTF_STYLE_BOLD : 0) | (fakeItalic ? TTF_STYLE_ITALIC : 0);
    if (style) TTF_SetFontStyle(font, style);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // Beyond the capacity, the size used longest ago closes (what it drew stays in the texture
    // cache), unless the current or the last frame used it: layout measures before the frame
    // is drawn, and closing what the next frame needs again would reopen it every frame. A hard
    // bound holds where frames never end (measuring only); the newest two always stay, as a
    // text's fill is made right after its lines are measured.
    constexpr std::size_t kMostOpen = 64;
    // With _frame at 10, a face last used in frame 8 may close (8 + 1 < 10), while one used in
    // frame 9 stays unless 64 are open.
    while (!_fonts.empty() &&
           (_fonts.size() >= kMostOpen || (_fonts.size() >= fontCapacity && _fonts.back().frame + 1 < _frame))) {
        TTF_CloseFont(_fonts.back().font);
        // The key is read from the list node, so the index entry goes before the node does.
        _fontIndex.erase(_fonts.back().key);
        _fonts.pop_back();
    }
    _fonts.push_front(OpenFont{key, font, _frame});
    _fontIndex[key] = _fonts.begin();
    return font;
}

// Each '\n' starts a new paragraph, and an empty paragraph still yields one empty line, so blank
// lines keep their height. Empty text gives one empty line too.
std::vector<std::string> FontLibrary::Wrap(std::string_view utf8, float pixelSize, bool bold, float wrapWidth) {
    std::vector<std::string> lines;
    TTF_Font* font = Font(static_cast<int>(std::lround(pixelSize)), bold, false, 0);
    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view para = utf8.substr(start, end - start);
        if (wrapWidth <= 0 || !font) {
            lines.emplace_back(para);
        } else {
            // Greedy word wrap: as many words per line as fit.
            std::string line;
            std::size_t p = 0;
            while (p <= para.size()) {
                std::size_t q = para.find(' ', p);
                if (q == std::string_view::npos) q = para.size();
                std::string word(para.substr(p, q - p));
                std::string candidate = line.empty() ? word : line + " " + word;
                int w = 0, h = 0;
                TTF_SizeUTF8(font, candidate.c_str(), &w, &h);
                // A word wider than the limit is not broken: with the line still empty it is
                // accepted as it is. If "aa bb" fits and "aa bb cc" does not, the result is "aa
                // bb" and "cc".
                if (static_cast<float>(w) > wrapWidth && !line.empty()) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                p = q + 1;
            }
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

// Wrap asks Font for the same key and gets the same open face back, so the pointer taken here
// stays good through the call.
Vec2 FontLibrary::Measure(std::string_view utf8, float pixelSize, bool bold, float wrapWidth) {
    TTF_Font* font = Font(static_cast<int>(std::lround(pixelSize)), bold, false, 0);
    if (!font) return TextMetrics::Estimate(utf8, pixelSize, bold, wrapWidth);
    float widest = 0;
    std::vector<std::string> lines = Wrap(utf8, pixelSize, bold, wrapWidth);
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widest = std::max(widest, static_cast<float>(w));
    }
    // Sizes of fonts opened at a rounded size, scaled back to the size asked for.
    float k = pixelSize / static_cast<float>(std::max(1L, std::lround(pixelSize)));
    return {widest * k, static_cast<float>(TTF_FontLineSkip(font)) * static_cast<float>(lines.size()) * k};
}

// Returns the cached textures for an item, rendering them on a miss. Null means no face or no fill
// texture; nothing is cached then, so the next draw tries again. The pointer is into _cache and
// holds until the entry is evicted or dropped.
FontLibrary::Cached* FontLibrary::Get(const TextItem& item, int px, int outlinePx, float scale) {
    int wrapPx = item.wrapWidth > 0 ? static_cast<int>(item.wrapWidth * scale) : 0;
    int align = static_cast<int>(item.anchor) % 3;  // 0 left, 1 centre, 2 right
    // The key holds what shapes the pixels; colour is left out because Draw tints white textures.
    // Bold "Hi" at 18 pixels, outline 2, unwrapped and centred, gives "18b2w0a1|Hi". The text
    // comes last, so its characters cannot be mistaken for a field.
    Key key;
    key.reserve(item.text.size() + 24);
    key.append(std::to_string(px))
        .append(item.bold ? "b" : "r")
        .append(item.italic ? "i" : "")
        .append(std::to_string(outlinePx))
        .append("w")
        .append(std::to_string(wrapPx))
        .append("a")
        .append(std::to_string(align))
        .append("|")
        .append(item.text);
    auto it = _cache.find(key);
    if (it != _cache.end()) {
        _lru.splice(_lru.begin(), _lru, it->second.second);
        it->second.first.frame = _frame;
        return &it->second.first;
    }
    TTF_Font* font = Font(px, item.bold, item.italic, 0);
    if (!font) return nullptr;
    std::string text = item.text;
    if (wrapPx > 0) {
        std::vector<std::string> lines = Wrap(item.text, static_cast<float>(px), item.bold, static_cast<float>(wrapPx));
        text.clear();
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    }
    const SDL_Color white{255, 255, 255, 255};
    auto render = [&](TTF_Font* f) -> SDL_Texture* {
        TTF_SetFontWrappedAlign(f, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
        // The wrap length 0 makes SDL_ttf break only at newlines, which Wrap has already put in.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, 0);
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, s);
        SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    Cached c;
    c.fill = render(font);
    if (!c.fill) return nullptr;
    SDL_QueryTexture(c.fill, nullptr, nullptr, &c.width, &c.height);
    // A failed outline is tolerated: the entry is cached with its fill alone and Draw skips the
    // outline.
    if (outlinePx > 0)
        if (TTF_Font* of = Font(px, item.bold, item.italic, outlinePx)) {
            c.outline = render(of);
            c.outlinePx = outlinePx;
        }
    // A fill of 100 by 20 with an outline of 104 by 24 counts 8000 + 9984 = 17984 bytes. Evict
    // subtracts this stored figure, so _bytes stays in step.
    c.bytes = static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) * 4;
    if (c.outline) {
        int ow = 0, oh = 0;
        SDL_QueryTexture(c.outline, nullptr, nullptr, &ow, &oh);
        c.bytes += static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh) * 4;
    }
    c.frame = _frame;
    ++_rendered;
    _bytes += c.bytes;
    _lru.push_front(key);
    auto& slot = _cache[key];
    slot = {c, _lru.begin()};
    // The new entry carries the current frame number, so Evict stops before it and the lookup
    // below finds it.
    Evict();
    return &_cache[key].first;
}

void FontLibrary::NewFrame() {
    ++_frame;
    Evict();
}

// Removes from the least recently used end until both bounds hold. The list order follows the
// frame numbers, so the first entry too recent to drop means that those ahead of it are too, and
// the loop can stop.
void FontLibrary::Evict() {
    while (!_lru.empty() && (_lru.size() > cacheCapacity || _bytes > cacheBytes)) {
        auto it = _cache.find(_lru.back());
        if (it != _cache.end()) {
            // The least recent was drawn this frame or the last: so was everything, keep it all
            // for now (what the last frame drew is likely drawn again, and a screen of text over
            // the bound would otherwise be rendered anew every frame).
            if (it->second.first.frame + 1 >= _frame) break;
            if (it->second.first.fill) SDL_DestroyTexture(it->second.first.fill);
            if (it->second.first.outline) SDL_DestroyTexture(it->second.first.outline);
            _bytes -= it->second.first.bytes;
            _cache.erase(it);
        }
        _lru.pop_back();
    }
}

void FontLibrary::Draw(const TextItem& item, float scale) {
    if (!_renderer || !available() || item.text.empty()) return;
    int px = static_cast<int>(std::lround(item.pixelSize * scale));
    if (px < 3) return;
    // A requested outline is at least one pixel wide: 0.3 at scale 1 would round to 0 and vanish.
    int outlinePx = item.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(item.outlineWidth * scale))) : 0;
    Cached* c = Get(item, px, outlinePx, scale);
    if (!c) return;
    // The anchor counts row by row through a grid of three by three. Anchor 5 gives column 2 and
    // row 1, so the text ends at x and is centred on y.
    int col = static_cast<int>(item.anchor) % 3, row = static_cast<int>(item.anchor) / 3;
    float x = item.position.x * scale - static_cast<float>(c->width) * 0.5f * static_cast<float>(col);
    float y = item.position.y * scale - static_cast<float>(c->height) * 0.5f * static_cast<float>(row);
    // Whole pixels keep the glyphs from being resampled and blurred.
    x = std::round(x);
    y = std::round(y);
    if (c->outline && item.outlineColor.a > 0) {
        int ow = 0, oh = 0;
        SDL_QueryTexture(c->outline, nullptr, nullptr, &ow, &oh);
        SDL_SetTextureColorMod(c->outline, item.outlineColor.r, item.outlineColor.g, item.outlineColor.b);
        // The outline fades with the text: an outline alpha of 200 and a text alpha of 128 give
        // 200 * 128 / 255 = 100.
        SDL_SetTextureAlphaMod(c->outline, static_cast<Uint8>(item.outlineColor.a * item.color.a / 255));
        // The outline reaches outlinePx beyond the fill, so it starts that much further up and
        // left. It is drawn first, so that the fill covers its middle.
        SDL_FRect dst{x - static_cast<float>(c->outlinePx), y - static_cast<float>(c->outlinePx),
                      static_cast<float>(ow), static_cast<float>(oh)};
        SDL_RenderCopyF(_renderer, c->outline, nullptr, &dst);
    }
    // Colour and alpha stay set on a texture, and items of different colours can share one, so
    // they are set again for each draw.
    SDL_SetTextureColorMod(c->fill, item.color.r, item.color.g, item.color.b);
    SDL_SetTextureAlphaMod(c->fill, item.color.a);
    SDL_FRect dst{x, y, static_cast<float>(c->width), static_cast<float>(c->height)};
    SDL_RenderCopyF(_renderer, c->fill, nullptr, &dst);
}

}  // namespace engine::sdl
