/*
 * Paints a pixel buffer from a cairo surface that is brought up to date just before each use. Draw
 * has Changes compare the wanted part with `sent`, the record of what `screen` holds; Send then
 * converts the differing box into `staging`, copies it to `screen` and records it. A buffer of
 * another size or depth replaces all three and is sent whole. `sent` must always match `screen`: a
 * pixel recorded but not copied would never be repaired.
 */
#include "platform/ui/PixelCache.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "platform/ui/BitmapConversion.h"

namespace ui {
namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Cairo reports a failed creation through a surface in an error state, not through null, so the
// status has to be checked too.
bool Usable(const Surface& surface)
{
    return surface && cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS;
}

} // namespace

struct PixelCache::Impl {
    // The buffer's pixels as they were when last sent to `screen`.
    gdi::Dib sent;
    // Converted pixels on their way to `screen`.
    Surface staging;
    // The copy itself, made like the window's surface (on the display server when the window is).
    Surface screen;

    // Changes compares rows byte by byte, which needs equal widths and depths. A different buffer
    // of the same shape fits as well, since contents are compared and not identity.
    bool Fits(const gdi::Dib& pixels) const
    {
        return pixels.Width() == sent.Width() && pixels.Height() == sent.Height() &&
               pixels.BitsPerPixel() == sent.BitsPerPixel();
    }

    // The box round every pixel of `part` that differs from what was sent.
    gdi::Rect Changes(const gdi::Dib& pixels, const gdi::Rect& part) const
    {
        const int bytesPerPixel = pixels.BytesPerPixel();
        const std::size_t offset = static_cast<std::size_t>(part.left) * bytesPerPixel;
        const std::size_t length = static_cast<std::size_t>(part.GetSize().width) * bytesPerPixel;
        // Rows are visited from the top, so the top stays at the first row that differs and the
        // bottom follows the latest. Two distant changes give one box that covers both and what
        // lies between.
        gdi::Rect changed;
        for (int y = part.top; y < part.bottom; ++y) {
            const std::uint8_t* now = pixels.Row(y).data() + offset;
            const std::uint8_t* before = sent.Row(y).data() + offset;
            if (std::memcmp(now, before, length) == 0)
                continue;
            // Neither scan needs a bound: memcmp has just shown that at least one byte differs.
            std::size_t first = 0;
            while (now[first] == before[first])
                ++first;
            std::size_t last = length - 1;
            while (now[last] == before[last])
                --last;
            // Turns byte positions into whole pixels: at 3 bytes per pixel, first = 7 and last =
            // 10 give pixels 2 and 3, so right is 4, counted from part.left.
            const int left = part.left + static_cast<int>(first) / bytesPerPixel;
            const int right = part.left + static_cast<int>(last) / bytesPerPixel + 1;
            changed = changed.IsEmpty() ? gdi::Rect{left, y, right, y + 1}
                                        : gdi::Rect{std::min(changed.left, left), changed.top,
                                                    std::max(changed.right, right), y + 1};
        }
        return changed;
    }

    void Send(const gdi::Dib& pixels, const gdi::Rect& box)
    {
        const gdi::Size size = box.GetSize();
        // Cairo requires a flush before its image data is written directly and a dirty mark
        // afterwards, or it may use old contents.
        cairo_surface_flush(staging.get());
        auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(staging.get()));
        // The stride is in bytes and an RGB24 pixel takes 4. With a stride of 400, a box at column
        // 5, row 2 starts at element 2 * 100 + 5 = 205.
        const int pixelsPerRow = cairo_image_surface_get_stride(staging.get()) / 4;
        ToRgb32(pixels, box, data + static_cast<std::ptrdiff_t>(box.top) * pixelsPerRow + box.left,
                pixelsPerRow);
        cairo_surface_mark_dirty_rectangle(staging.get(), box.left, box.top, size.width,
                                           size.height);

        cairo_t* cr = cairo_create(screen.get());
        // Replaces the old pixels instead of blending with them.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, staging.get(), 0, 0);
        cairo_rectangle(cr, box.left, box.top, size.width, size.height);
        cairo_fill(cr);
        cairo_destroy(cr);

        const std::size_t offset = static_cast<std::size_t>(box.left) * pixels.BytesPerPixel();
        const std::size_t length = static_cast<std::size_t>(size.width) * pixels.BytesPerPixel();
        // Records the box as sent; without this the same pixels would count as changed at every
        // paint.
        for (int y = box.top; y < box.bottom; ++y)
            std::memcpy(sent.Row(y).data() + offset, pixels.Row(y).data() + offset, length);
    }
};

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
PixelCache::PixelCache() = default;
PixelCache::~PixelCache() = default;

void PixelCache::Clear()
{
    m_impl.reset();
}

bool PixelCache::Draw(wxDC& dc, const gdi::Dib& pixels, const gdi::Rect& source, gdi::Point at)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (!cr)
        return false;
    const gdi::Rect inside = source.Intersect({0, 0, pixels.Width(), pixels.Height()});
    // Nothing to draw counts as done, so the caller does not fall back to its own drawing.
    if (inside.IsEmpty())
        return true;

    gdi::Rect changed;
    if (!m_impl || !m_impl->Fits(pixels)) {
        // Built aside and moved in once all parts exist, so m_impl never holds a half-made copy.
        // On failure the old copy goes too, and the next paint tries again.
        auto fresh = std::make_unique<Impl>();
        std::optional<gdi::Dib> sent =
            gdi::Dib::Create(pixels.Width(), pixels.Height(), pixels.BitsPerPixel());
        fresh->staging.reset(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.Width(), pixels.Height()));
        fresh->screen.reset(cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR,
                                                         pixels.Width(), pixels.Height()));
        if (!sent || !Usable(fresh->staging) || !Usable(fresh->screen)) {
            m_impl.reset();
            return false;
        }
        fresh->sent = std::move(*sent);
        m_impl = std::move(fresh);
        // Nothing was sent yet: the whole buffer goes, so that every later paint needs only the changes.
        changed = {0, 0, pixels.Width(), pixels.Height()};
    } else {
        // Changes outside the painted part are not sent now, but they still differ from `sent` and
        // are found when that part is painted.
        changed = m_impl->Changes(pixels, inside);
    }
    if (!changed.IsEmpty())
        m_impl->Send(pixels, changed);

    const gdi::Size size = inside.GetSize();
    cairo_save(cr);
    // Places the whole copy so that source's corner falls on `at`: with at.x = 10 and source.left
    // = 30 it starts at -20, and column 30 lands on 10. The rectangle then limits the fill to the
    // part that was compared.
    cairo_set_source_surface(cr, m_impl->screen.get(), at.x - source.left, at.y - source.top);
    cairo_rectangle(cr, at.x + (inside.left - source.left), at.y + (inside.top - source.top),
                    size.width, size.height);
    cairo_fill(cr);
    cairo_restore(cr);
    return true;
}

} // namespace ui
