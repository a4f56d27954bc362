#pragma once
// Text for the SDL backend: the font found through fontconfig (DejaVu Sans: regular, bold,
// oblique and bold oblique, for <i> runs) with a fixed-path fallback, text rendered by SDL_ttf into textures kept in a
// least-recently-used cache (bounded in entries and in bytes: a battle's ever-changing counts
// would otherwise pile up), and text measurement for layout. With no font at all it says
// so once and draws no text. The font files are mapped, not copied, and only a few sizes stay
// open at once (each open size is a FreeType face with its own tables and glyph cache, and a
// panel that grows into view asks for a new size every frame); a size the current or the last
// frame used is never closed.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/TextMetrics.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class FontLibrary : public TextMeasurer {
public:
    FontLibrary();
    ~FontLibrary() override;
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The file fontconfig (or the fallback path) gives for the face; empty when there is none.
    static std::string FindFontFile(bool bold, bool italic = false);

    bool available() const { return !_regular.empty(); }
    const std::string& regularFile() const { return _regularFile; }

    // Textures belong to one renderer; switching drops the cache.
    void SetRenderer(SDL_Renderer* renderer);
    // Draws one text item; `scale` multiplies its position and size (supersampled targets).
    void Draw(const TextItem& item, float scale);

    Vec2 Measure(std::string_view utf8, float pixelSize, bool bold, float wrapWidth) override;
    // Lines of the text after wrapping at wrapWidth pixels (0: only at '\n').
    std::vector<std::string> Wrap(std::string_view utf8, float pixelSize, bool bold, float wrapWidth);

    // A new frame: what earlier frames drew beyond the cache's bounds may go now (never a
    // texture the current or the last frame has drawn, so a screen of text larger than the
    // bound still shows and is not rendered again every frame).
    void NewFrame();

    std::size_t openFonts() const { return _fonts.size(); }
    std::size_t cachedTextures() const { return _lru.size(); }
    std::size_t cachedBytes() const { return _bytes; }
    // Texts rendered into textures so far (each a cache miss).
    std::size_t textsRendered() const { return _rendered; }
    // Bounds on the cache; older texts go first, and what the current or the last frame drew
    // stays even over them. Bytes are kept low: a panel that grows into view draws its texts
    // at a new size every frame, and those sizes are never drawn again.
    std::size_t cacheCapacity = 768;
    std::size_t cacheBytes = 2u << 20;
    // Open sizes kept beyond those the current and the last frame used.
    std::size_t fontCapacity = 8;

private:
    struct Cached {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr;
        int width = 0, height = 0;  // of the fill
        int outlinePx = 0;
        std::size_t bytes = 0;  // fill and outline, four bytes a pixel
        unsigned frame = 0;     // last frame that drew it
    };
    using Key = std::string;
    TTF_Font* Font(int px, bool bold, bool italic, int outline);
    Cached* Get(const TextItem& item, int px, int outlinePx, float scale);
    void Evict();
    void DropTextures();

    // A font file mapped read-only: FreeType reads the tables it needs straight from it.
    struct MappedFile {
        const unsigned char* data = nullptr;
        std::size_t size = 0;
        MappedFile() = default;
        explicit MappedFile(const std::string& path);
        ~MappedFile();
        MappedFile(const MappedFile&) = delete;
        MappedFile& operator=(MappedFile&& other) noexcept;
        bool empty() const { return size == 0; }
    };
    using FontKey = std::tuple<int, bool, bool, int>;  // pixels, bold, italic, outline

    MappedFile _regular, _bold, _italic, _boldItalic;
    std::string _regularFile;
    struct OpenFont {
        FontKey key;
        TTF_Font* font = nullptr;
        unsigned frame = 0;  // last frame that used it
    };
    std::list<OpenFont> _fonts;  // most recent first
    std::map<FontKey, std::list<OpenFont>::iterator> _fontIndex;
    SDL_Renderer* _renderer = nullptr;
    std::list<Key> _lru;  // most recent first
    std::unordered_map<Key, std::pair<Cached, std::list<Key>::iterator>> _cache;
    std::size_t _bytes = 0;
    std::size_t _rendered = 0;
    unsigned _frame = 0;
    bool _ttfReady = false;
    bool _ownsTtf = false;
};

}  // namespace engine::sdl
