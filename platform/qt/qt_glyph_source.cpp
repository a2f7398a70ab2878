#include "platform/qt/qt_glyph_source.h"

#include <QChar>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/font_setup.h"
#include "graphics/drawing_surface.h"
#include "graphics/geometry.h"

namespace kesto5 {

namespace {

constexpr const char* kFamily = "DejaVu Sans Condensed";
constexpr const char* kStyle = "Condensed Bold";
// Room round a glyph's cell when it is rendered, for ink that strays out of it, at scale 1.
constexpr int kMargin = 4;

// The character a text byte stands for, or 0 for a byte that shows as a blank.
char32_t characterOf(std::uint8_t byte) {
    if (byte == static_cast<std::uint8_t>(kFigureSpace)) return U'\u2007';
    if (byte == static_cast<std::uint8_t>(kReplacementMark)) return U'\uFFFD';
    if (byte >= 0x20 && byte <= 0x7E) return byte;
    // Text shaping hides a soft hyphen; the Western character set shows it as a hyphen.
    if (byte == 0xAD) return U'-';
    if (byte >= 0xA0) return byte;  // Latin-1 is the first block of Unicode
    return 0;
}

// Registers the font file with the application's font database (once, unless a new
// application object has started afresh); its family name, or empty on failure.
QString registeredFamily() {
    static int id = -1;
    if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty())
        id = QFontDatabase::addApplicationFont(QString::fromUtf8(kFontFile));
    if (id < 0) return QString();
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.contains(QString::fromUtf8(kFamily))) return QString::fromUtf8(kFamily);
    return families.isEmpty() ? QString() : families.front();
}

QFont textFont(const QString& family, int scale) {
    QFont font(family);
    font.setStyleName(QString::fromUtf8(kStyle));
    font.setPixelSize(QtGlyphSource::kPixelSize * scale);
    font.setWeight(QFont::Bold);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging | QFont::PreferMatch));
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// A character's pixels over its cell and a margin each side; 1 = ink.
struct Ink {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint8_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    bool rowHasInk(int y) {
        for (int x = 0; x < width; ++x)
            if (at(x, y)) return true;
        return false;
    }
};

// Renders one character `offset` pixels into a cell `advance` wide; the baseline lies
// `baseline` rows below the top of the cell.
Ink render(const QFont& font, const QString& text, int advance, int offset, int baseline, int cellHeight, int margin) {
    QImage image(advance + 2 * margin, cellHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(margin + offset, baseline), text);
    }
    Ink ink{image.width(), image.height(), {}};
    ink.pixels.reserve(static_cast<std::size_t>(ink.width) * static_cast<std::size_t>(ink.height));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ink.pixels.push_back(qGray(image.pixel(x, y)) < 128 ? 1 : 0);
    return ink;
}

// At this size the font's hinting sets the dot of i and j right on the stem, which then
// reads as l. The row just above the x-height is cleared; a dot that was only that row
// moves one row up.
void separateDot(Ink& ink, int xHeightTop) {
    const int row = xHeightTop - 1;
    if (row < 1 || !ink.rowHasInk(row)) return;
    bool above = false;
    for (int y = 0; y < row; ++y) above = above || ink.rowHasInk(y);
    for (int x = 0; x < ink.width; ++x) {
        if (!above) ink.at(x, row - 1) = ink.at(x, row);
        ink.at(x, row) = 0;
    }
}

// The rows and columns that hold ink, as a glyph placed relative to its cell.
Glyph toGlyph(Ink& ink, int advance, int margin) {
    Glyph g;
    g.advance = advance;
    int left = ink.width, right = -1, top = ink.height, bottom = -1;
    for (int y = 0; y < ink.height; ++y)
        for (int x = 0; x < ink.width; ++x)
            if (ink.at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return g;
    g.left = left - margin, g.top = top, g.width = right - left + 1, g.height = bottom - top + 1;
    g.mask.reserve(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) g.mask.push_back(ink.at(x, y));
    return g;
}

}  // namespace

// What drawing a character needs: the font at the source's size, and the one the views
// were laid out with, which sets the cells' widths.
struct QtGlyphSource::Font {
    QFont font, base;
    QFontMetrics metrics, baseMetrics;
    int scale, baseline, cellHeight, margin;

    Font(const QFont& f, const QFont& b, int s, int line)
        : font(f),
          base(b),
          metrics(f),
          baseMetrics(b),
          scale(s),
          baseline(line),
          cellHeight(kCellHeight * s),
          margin(kMargin * s) {}

    // Cells are s times as wide as at the one size the views were laid out with, whatever
    // the larger size's hinting makes of the advances; the character is centred in its cell.
    int cellWidth(const QString& text) const { return scale * baseMetrics.horizontalAdvance(text); }

    Ink draw(const QString& text) const {
        const int advance = cellWidth(text);
        const int offset = (advance - metrics.horizontalAdvance(text)) / 2;
        return render(font, text, advance, offset, baseline, cellHeight, margin);
    }
};

QtGlyphSource::QtGlyphSource() = default;
QtGlyphSource::~QtGlyphSource() = default;

const Glyph* QtGlyphSource::glyphOf(char32_t character) const {
    if (character < 256) return &glyphs_[character];
    const std::lock_guard<std::mutex> lock(drawnLock_);
    auto [at, isNew] = drawn_.try_emplace(character);
    if (isNew && font_->metrics.inFontUcs4(character)) {
        const QString text = QString::fromUcs4(&character, 1);
        Ink ink = font_->draw(text);
        at->second = toGlyph(ink, font_->cellWidth(text), font_->margin);
    }
    return at->second ? &*at->second : nullptr;
}

Outcome<std::unique_ptr<QtGlyphSource>> QtGlyphSource::load(int scale) {
    if (scale < 1 || scale > kMaxScale) throw std::logic_error("a text font of scale " + std::to_string(scale));
    if (!QGuiApplication::instance()) return Failure{"the text font needs a QGuiApplication"};
    std::error_code ec;
    if (!std::filesystem::is_regular_file(kFontFile, ec))
        return Failure{std::string("the text font ") + kFontFile + " is missing; install the package fonts-dejavu-extra"};
    const QString family = registeredFamily();
    if (family.isEmpty())
        return Failure{std::string("the text font ") + kFontFile + " cannot be loaded; reinstall the package fonts-dejavu-extra"};

    const QFont base = textFont(family, 1);
    const QFont font = textFont(family, scale);
    const QFontInfo info(font);
    if (info.family() != family || info.styleName() != QString::fromUtf8(kStyle))
        return Failure{"the text font resolved to " + info.family().toStdString() + " " + info.styleName().toStdString() +
                       " in place of " + kFamily + " " + kStyle};
    const int cellHeight = kCellHeight * scale;
    const QFontMetrics baseMetrics(base), metrics(font);
    if (baseMetrics.descent() + baseMetrics.ascent() > kCellHeight || metrics.descent() + metrics.ascent() > cellHeight)
        return Failure{"the text font's lines are taller than " + std::to_string(kCellHeight) + " pixels"};

    std::unique_ptr<QtGlyphSource> source(new QtGlyphSource);
    source->scale_ = scale;
    // The descent keeps its rows at the bottom of the cell; spare rows go above the
    // glyphs. A larger size keeps the baseline where the small one has it, scaled, so
    // that text stands where it stands at scale 1, unless its descent needs more room.
    const int baseline = std::min(scale * (kCellHeight - baseMetrics.descent()), cellHeight - metrics.descent());
    source->fontAscent_ = metrics.ascent();
    source->fontDescent_ = metrics.descent();
    source->baseline_ = baseline;
    source->font_ = std::make_unique<const Font>(font, base, scale, baseline);
    const Font& f = *source->font_;
    const int spaceAdvance = f.cellWidth(QStringLiteral(" "));
    Ink x = f.draw(QStringLiteral("x"));
    const int xHeightTop = toGlyph(x, 0, f.margin).top;
    for (int b = 0; b < 256; ++b) {
        const char32_t ch = characterOf(static_cast<std::uint8_t>(b));
        Glyph& g = source->glyphs_[static_cast<std::size_t>(b)];
        if (ch == 0 || !metrics.inFontUcs4(ch)) {
            g.advance = spaceAdvance;
            continue;
        }
        const QString text = QString::fromUcs4(&ch, 1);
        Ink ink = f.draw(text);
        if (ch == U'i' || ch == U'j') separateDot(ink, xHeightTop);
        g = toGlyph(ink, f.cellWidth(text), f.margin);
    }
    return source;
}

}  // namespace kesto5
