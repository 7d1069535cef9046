// Photographs: the count of a tree of 20,000 photo files against a plain walk
// of the same tree, and thumbnail decoding of 3000 x 2000 JPEGs by the
// program's loader against a full read followed by a smooth scale and against
// a bare libjpeg-turbo decode at 1/8 (the limit). The tree and the pictures
// are made in a temporary folder on first use.
#include "BenchSupport.h"

#include "core/photos/PhotoCounts.h"
#include "imaging/PhotoImage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#ifdef PLANTORA_HAVE_JPEG
#include <cstdio>
#include <jpeglib.h>
#endif

using namespace benchsupport;

namespace {

// The total counts each photo and its thumbnail, since every pass of the inner loop makes two
// files; that gives 10,000 pairs.
constexpr int kTreeFiles = 20000;
constexpr int kPictures = 4;
const QSize kThumbBox(375, 250); // one eighth of 3000 x 2000

// A single temporary folder holds both the tree and the pictures, so they are made at most once
// per program run; QTemporaryDir removes it when the static object is destroyed at exit.
QTemporaryDir &scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// 100 contributor folders of 2 subfolders each; every photo has a thumbnail
// beside it, as in a real tree; the files are empty (the count reads names).
QString photoTree()
{
    static QString root;
    // An empty root means the tree has not been made yet, so only the first benchmark that asks
    // for it pays for the creation.
    if (!root.isEmpty())
        return root;
    root = scratch().path() + "/tree/";
    int n = 0;
    // There are 100 × 2 = 200 folders, each given 20000 / 200 / 2 = 50 pairs, so 200 × 50 × 2 =
    // 20,000 files; the n guards only stop early if those counts change.
    for (int f = 0; f < 100 && n < kTreeFiles; ++f)
        for (int s = 0; s < 2 && n < kTreeFiles; ++s) {
            const QString folder = root + QStringLiteral("Contributor %1/Set %2/").arg(f).arg(s);
            QDir().mkpath(folder);
            for (int i = 0; i < kTreeFiles / 200 / 2 && n < kTreeFiles; ++i) {
                // This spreads plant numbers over 1 to 60000: n = 0 gives 1, and n = 2 gives 1 +
                // 15838 = 15839.
                const int plant = 1 + (n * 7919) % 60000;
                // The name is a five-digit plant number, one letter picked by i % 7, then i; for
                // plant 1 and i = 0 that is "00001A0".
                const QString base = folder + QString::asprintf("%05d%c%d", plant, "AFMSPLB"[i % 7], i);
                // Opening for writing creates the empty file, and the temporary QFile closes it at
                // once.
                QFile(base + ".jpg").open(QIODevice::WriteOnly);
                QFile(base + "T.jpg").open(QIODevice::WriteOnly);
                n += 2;
            }
        }
    return root;
}

// 3000 x 2000 JPEGs with detail everywhere (gradients and noise), quality 85.
QStringList pictures()
{
    static QStringList files;
    if (!files.isEmpty())
        return files;
    for (int k = 0; k < kPictures; ++k) {
        QImage img(3000, 2000, QImage::Format_RGB32);
        // An xorshift generator is seeded per picture, so the four pictures differ while every run
        // makes the same bytes; s & 31 keeps the noise in 0 to 31.
        std::uint32_t s = 12345u + static_cast<std::uint32_t>(k);
        for (int y = 0; y < img.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                s ^= s << 13;
                s ^= s >> 17;
                s ^= s << 5;
                const int noise = static_cast<int>(s & 31);
                // Each channel's gradient is masked to 0 to 255 so it wraps instead of saturating,
                // which leaves detail across the whole frame.
                line[x] = qRgb((x / 12 + noise + k * 40) & 255, (y / 8 + noise) & 255, ((x + y) / 20 + noise) & 255);
            }
        }
        const QString file = scratch().path() + QStringLiteral("/picture%1.jpg").arg(k);
        QImageWriter w(file, "JPEG");
        w.setQuality(85);
        w.write(img);
        files << file;
    }
    return files;
}

} // namespace

static void BM_PlainWalkPhotoTree(benchmark::State &state)
{
    const QString root = photoTree();
    PeakMemory peak;
    for (auto _ : state) {
        int files = 0;
        // QDir::Files leaves folders out of the count, and Subdirectories descends through every
        // contributor and set folder.
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++files;
        }
        // This keeps the count from being dropped as unused; the counter holds the last
        // iteration's total.
        benchmark::DoNotOptimize(files);
        state.counters["files"] = files;
    }
    peak.report(state);
}
BENCHMARK(BM_PlainWalkPhotoTree)->Unit(benchmark::kMillisecond);

static void BM_PhotoCountTree(benchmark::State &state)
{
    const QString root = photoTree();
    PeakMemory peak;
    for (auto _ : state) {
        // The 60000 here is the same top plant number the tree's file names are drawn up to.
        const tPhotoTally t = TallyPhotoRoot(root, 60000);
        state.counters["photos"] = t.photos;
        state.counters["plants"] = static_cast<double>(t.plants.size());
    }
    peak.report(state);
}
BENCHMARK(BM_PhotoCountTree)->Unit(benchmark::kMillisecond);

#ifdef PLANTORA_HAVE_JPEG
static void BM_RawJpegEighth(benchmark::State &state)
{
    // The files are read into memory before the timed loop, so each iteration times the decode
    // alone, not the disk.
    const QStringList files = pictures();
    std::vector<QByteArray> bytes;
    for (const QString &f : files) {
        QFile in(f);
        in.open(QIODevice::ReadOnly);
        bytes.push_back(in.readAll());
    }
    PeakMemory peak;
    std::vector<unsigned char> row;
    for (auto _ : state) {
        for (const QByteArray &b : bytes) {
            jpeg_decompress_struct cinfo;
            jpeg_error_mgr err;
            cinfo.err = jpeg_std_error(&err);
            jpeg_create_decompress(&cinfo);
            jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(b.constData()),
                         static_cast<unsigned long>(b.size()));
            jpeg_read_header(&cinfo, TRUE);
            cinfo.scale_num = 1;
            // A scale of 1/8 makes the decoder give 375 × 250 for a 3000 × 2000 picture, the same
            // as kThumbBox.
            cinfo.scale_denom = 8;
            // Four bytes are written per pixel, so each decoded row fills a Format_RGB32 scanline
            // directly.
            cinfo.out_color_space = JCS_EXT_BGRX;
            jpeg_start_decompress(&cinfo);
            // The whole picture kept, as a decoder that returns one must.
            QImage out(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), QImage::Format_RGB32);
            // Rows are decoded one at a time straight into the image, with no buffer between.
            while (cinfo.output_scanline < cinfo.output_height) {
                JSAMPROW line = out.scanLine(static_cast<int>(cinfo.output_scanline));
                jpeg_read_scanlines(&cinfo, &line, 1);
            }
            jpeg_finish_decompress(&cinfo);
            jpeg_destroy_decompress(&cinfo);
            benchmark::DoNotOptimize(out.constBits());
        }
    }
    peak.report(state);
}
BENCHMARK(BM_RawJpegEighth)->Unit(benchmark::kMillisecond);
#endif

static void BM_LoaderScaledRead(benchmark::State &state)
{
    const QStringList files = pictures();
    PeakMemory peak;
    for (auto _ : state)
        for (const QString &f : files) {
            const tPhotoImage img = LoadPhotoImage(f, kThumbBox);
            // A 3000 × 2000 picture fits 375 × 250 exactly, so any other size means the loader did
            // not scale while reading.
            if (img.image.size() != kThumbBox)
                state.SkipWithError("the loader did not read at the asked size");
            benchmark::DoNotOptimize(img.image.constBits());
        }
    peak.report(state);
}
BENCHMARK(BM_LoaderScaledRead)->Unit(benchmark::kMillisecond);

static void BM_FullReadSmoothScale(benchmark::State &state)
{
    const QStringList files = pictures();
    PeakMemory peak;
    for (auto _ : state)
        for (const QString &f : files) {
            // The full 3000 × 2000 picture is decoded first; because it has the same 3:2 shape,
            // KeepAspectRatio then yields the full 375 × 250.
            const QImage full(f);
            const QImage small = full.scaled(kThumbBox, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            benchmark::DoNotOptimize(small.constBits());
        }
    peak.report(state);
}
BENCHMARK(BM_FullReadSmoothScale)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
