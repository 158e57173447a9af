#include "print/AreaScale.h"

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tavrene {

namespace {

// Weights are fixed-point fractions of one target pixel; those of one target pixel sum to
// exactly kOne, so a uniform area keeps its exact colour.
constexpr std::uint32_t kOne = 1u << 16;

// Which source pixels make up each target pixel along one axis, and with what weights.
struct AxisWeights {
    std::vector<std::int32_t> first; // per target pixel: its first source pixel
    std::vector<std::int32_t> start; // per target pixel + 1: its range in weights
    std::vector<std::uint32_t> weights;
};

AxisWeights ComputeAxisWeights(std::int64_t sourceLength, std::int64_t targetLength) {
    AxisWeights axis;
    axis.first.reserve(targetLength);
    axis.start.reserve(targetLength + 1);
    axis.start.push_back(0);
    // In units of 1 / (sourceLength * targetLength): source pixel i spans
    // [i * targetLength, (i + 1) * targetLength), target pixel d spans
    // [d * sourceLength, (d + 1) * sourceLength).
    for (std::int64_t d = 0; d < targetLength; ++d) {
        const std::int64_t from = d * sourceLength;
        const std::int64_t to = from + sourceLength;
        const std::int64_t firstPixel = from / targetLength;
        const std::int64_t lastPixel = (to - 1) / targetLength;
        axis.first.push_back(static_cast<std::int32_t>(firstPixel));
        const std::size_t begin = axis.weights.size();
        std::uint32_t sum = 0;
        for (std::int64_t i = firstPixel; i <= lastPixel; ++i) {
            const std::int64_t overlap =
                std::min(to, (i + 1) * targetLength) - std::max(from, i * targetLength);
            const auto weight = static_cast<std::uint32_t>(overlap * kOne / sourceLength);
            axis.weights.push_back(weight);
            sum += weight;
        }
        // The rounding shortfall goes to the heaviest weight, where it matters least.
        auto heaviest = std::max_element(axis.weights.begin() + begin, axis.weights.end());
        *heaviest += kOne - sum;
        axis.start.push_back(static_cast<std::int32_t>(axis.weights.size()));
    }
    return axis;
}

// One source row as 8-bit red, green and blue.
class RowDecoder {
  public:
    explicit RowDecoder(const QImage& source) : source_(source), rgb_(source.width()) {}

    const std::vector<QRgb>& row(int y) {
        if (source_.format() == QImage::Format_RGB16) {
            const auto* line = reinterpret_cast<const std::uint16_t*>(source_.constScanLine(y));
            for (int x = 0; x < source_.width(); ++x) {
                rgb_[x] = FromRgb16(line[x]);
            }
        } else if (source_.format() == QImage::Format_RGB32 ||
                   source_.format() == QImage::Format_ARGB32 ||
                   source_.format() == QImage::Format_ARGB32_Premultiplied) {
            const auto* line = reinterpret_cast<const QRgb*>(source_.constScanLine(y));
            std::copy(line, line + source_.width(), rgb_.begin());
        } else {
            // Other formats go one row at a time through Qt's conversion; the row is not copied.
            const QImage one(source_.constScanLine(y), source_.width(), 1, source_.bytesPerLine(),
                             source_.format());
            const QImage converted = one.convertToFormat(QImage::Format_RGB32);
            const auto* line = reinterpret_cast<const QRgb*>(converted.constScanLine(0));
            std::copy(line, line + source_.width(), rgb_.begin());
        }
        return rgb_;
    }

    static QRgb FromRgb16(std::uint16_t p) {
        const std::uint32_t r = (p >> 11) & 0x1f;
        const std::uint32_t g = (p >> 5) & 0x3f;
        const std::uint32_t b = p & 0x1f;
        return qRgb((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
    }

  private:
    const QImage& source_;
    std::vector<QRgb> rgb_;
};

// A source row filtered across: three channels per target column, in 8.8 fixed point
// (at most 255 * 256, so the vertical sum below stays within 32 bits).
void FilterRow(const std::vector<QRgb>& row, const AxisWeights& across,
               std::vector<std::uint32_t>& out) {
    const std::size_t columns = across.first.size();
    for (std::size_t d = 0; d < columns; ++d) {
        std::uint32_t r = 0;
        std::uint32_t g = 0;
        std::uint32_t b = 0;
        const QRgb* pixel = row.data() + across.first[d];
        for (std::int32_t k = across.start[d]; k < across.start[d + 1]; ++k, ++pixel) {
            const std::uint32_t w = across.weights[k];
            r += qRed(*pixel) * w;
            g += qGreen(*pixel) * w;
            b += qBlue(*pixel) * w;
        }
        out[3 * d] = (r + 128) >> 8;
        out[3 * d + 1] = (g + 128) >> 8;
        out[3 * d + 2] = (b + 128) >> 8;
    }
}

// What FilterRow gives for a stretch of white: each channel 255 * kOne, rounded to 8.8.
constexpr std::uint32_t kWhiteFiltered = 255u << 8;

bool IsWhite16(const std::uint16_t* pixels, std::int32_t count) {
    return std::all_of(pixels, pixels + count, [](std::uint16_t p) { return p == 0xffff; });
}

// FilterRow straight from a 16-bit row, without decoding it first. A sheet is mostly paper, so
// a white stretch, or a white row, takes the white result at once: the weights of one target
// pixel sum to kOne exactly, so it is the very value the sum would give.
void FilterRow16(const std::uint16_t* line, std::int32_t sourceWidth, const AxisWeights& across,
                 std::vector<std::uint32_t>& out) {
    const std::size_t columns = across.first.size();
    if (IsWhite16(line, sourceWidth)) {
        std::fill(out.begin(), out.begin() + 3 * columns, kWhiteFiltered);
        return;
    }
    for (std::size_t d = 0; d < columns; ++d) {
        const std::uint16_t* pixel = line + across.first[d];
        const std::int32_t count = across.start[d + 1] - across.start[d];
        if (IsWhite16(pixel, count)) {
            out[3 * d] = out[3 * d + 1] = out[3 * d + 2] = kWhiteFiltered;
            continue;
        }
        std::uint32_t r = 0;
        std::uint32_t g = 0;
        std::uint32_t b = 0;
        for (std::int32_t k = across.start[d]; k < across.start[d + 1]; ++k, ++pixel) {
            const std::uint32_t w = across.weights[k];
            const QRgb rgb = RowDecoder::FromRgb16(*pixel);
            r += qRed(rgb) * w;
            g += qGreen(rgb) * w;
            b += qBlue(rgb) * w;
        }
        out[3 * d] = (r + 128) >> 8;
        out[3 * d + 1] = (g + 128) >> 8;
        out[3 * d + 2] = (b + 128) >> 8;
    }
}

} // namespace

void ScaleAreaAverage(const QImage& source, QImage& target, int x, int y, int width, int height) {
    if (source.isNull() || target.isNull() || width <= 0 || height <= 0 ||
        target.format() != QImage::Format_RGB32) {
        return;
    }
    const AxisWeights across = ComputeAxisWeights(source.width(), width);
    const AxisWeights down = ComputeAxisWeights(source.height(), height);
    RowDecoder decoder(source);
    std::vector<std::uint32_t> filtered(3 * static_cast<std::size_t>(width));
    std::vector<std::uint32_t> sum(3 * static_cast<std::size_t>(width));
    int filteredRow = -1;

    const int firstColumn = std::max(0, -x);
    const int lastColumn = std::min(width, target.width() - x); // exclusive
    for (int d = std::max(0, -y); d < height && y + d < target.height(); ++d) {
        std::fill(sum.begin(), sum.end(), 0u);
        int sourceRow = down.first[d];
        for (std::int32_t k = down.start[d]; k < down.start[d + 1]; ++k, ++sourceRow) {
            // Neighbouring target rows share their boundary source row; filter it once.
            if (sourceRow != filteredRow) {
                if (source.format() == QImage::Format_RGB16) {
                    FilterRow16(
                        reinterpret_cast<const std::uint16_t*>(source.constScanLine(sourceRow)),
                        source.width(), across, filtered);
                } else {
                    FilterRow(decoder.row(sourceRow), across, filtered);
                }
                filteredRow = sourceRow;
            }
            const std::uint32_t w = down.weights[k];
            for (std::size_t i = 0; i < sum.size(); ++i) {
                sum[i] += filtered[i] * w;
            }
        }
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y + d));
        for (int c = firstColumn; c < lastColumn; ++c) {
            const std::size_t i = 3 * static_cast<std::size_t>(c);
            line[x + c] = qRgb(static_cast<int>((sum[i] + (1u << 23)) >> 24),
                               static_cast<int>((sum[i + 1] + (1u << 23)) >> 24),
                               static_cast<int>((sum[i + 2] + (1u << 23)) >> 24));
        }
    }
}

} // namespace tavrene
