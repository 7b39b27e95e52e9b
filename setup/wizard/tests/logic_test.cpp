// Texts, pictures and the wizard's tables (no display needed).
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <set>

#include "images.h"
#include "pages.h"
#include "setup_app.h"
#include "setup_strings.h"
#include "setup_texts.h"
#include "wizard.h"

namespace setup::wizard {
namespace {

// The placeholders of a text, in order ("%s", "%i", "%d" ...).
std::vector<std::string> Placeholders(const std::string& text) {
    std::vector<std::string> found;
    // A match is a percent sign, optional flags, width and precision, then a letter or a second
    // percent sign, so "%-5.2f" is captured whole and "%%" counts as a placeholder too. "Exit
    // code: %i\r\n%s" gives {"%i", "%s"}. In "100% sure" the blank after the sign stops the match.
    static const QRegularExpression pattern(QStringLiteral("%[-0-9.]*[a-zA-Z%]"));
    auto it = pattern.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) found.push_back(it.next().captured().toStdString());
    return found;
}

TEST(SetupTexts, EveryLanguageHasTheEnglishNumbersAndPlaceholders) {
    const auto english = ReadLanguageTable(1033);
    // A table that failed to load would be empty and let the loops below pass without comparing
    // anything.
    ASSERT_GT(english.size(), 60u);
    for (const LanguageEntry& entry : kLanguages) {
        SCOPED_TRACE(entry.language);
        const auto table = ReadLanguageTable(entry.language);
        // Equal sizes together with the lookup of every English number below prove that both
        // tables hold the same set of numbers, with no extra ones in the translation.
        ASSERT_EQ(table.size(), english.size());
        for (const auto& [id, text] : english) {
            const auto it = table.find(id);
            ASSERT_NE(it, table.end()) << id;
            EXPECT_FALSE(it->second.empty()) << id;
            // The vectors compare in order, because arguments are handed to a format by position:
            // a translation that swaps "%i" and "%s" fails here although it holds both.
            EXPECT_EQ(Placeholders(it->second), Placeholders(text)) << id;
            // Accelerators stay one per text, where English has one.
            EXPECT_EQ(text.find('&') != std::string::npos, it->second.find('&') != std::string::npos) << id;
        }
    }
}

// The tables become the core's source of texts: each text the core has
// built in must be there, or the core's steps and messages go blank.
TEST(SetupTexts, TheEnglishTableHoldsEveryTextTheCoreHasBuiltIn) {
    // The source of texts is shared by the whole process, so it is cleared first; otherwise the
    // loop could compare the table with itself.
    SetStringSource({});
    const auto english = ReadLanguageTable(1033);
    int builtIn = 0;
    // The scan has no list of the built-in numbers: it tries 1 to 1999 and takes an empty answer
    // to mean that there is no such text. Dialog texts such as 1202078 lie far above this range.
    for (int id = 1; id < 2000; ++id) {
        const std::string text = LoadSetupString(id);
        if (text.empty()) continue;
        ++builtIn;
        const auto it = english.find(id);
        ASSERT_NE(it, english.end()) << id << " " << text;
        EXPECT_EQ(it->second, text) << id;
    }
    // Guards the loop above, which would pass without a single comparison if every lookup came
    // back empty.
    EXPECT_GT(builtIn, 20);
}

// These literals pin the exact wording, line breaks and accelerators. A change to one of these
// table lines has to be made here as well. The lookups use at(), which throws on a number that is
// not there and so fails the test.
TEST(SetupTexts, TheEnglishTableHoldsThePartsTextsAsGiven) {
    const auto english = ReadLanguageTable(1033);
    EXPECT_EQ(english.at(1), "%s Setup");
    EXPECT_EQ(english.at(1000), "Taldrin Setup is already running and cannot be launched more than once at a time."
                                "\n\nComplete your current setup action and then rerun Setup.");
    EXPECT_EQ(english.at(20), "%s uninstallation has been canceled.");
    EXPECT_EQ(english.at(1032000), "Single &workspace\nTo use Taldrin locally");
    EXPECT_EQ(english.at(1023), "SQL Server setup has failed, see SQL Server logs for details.\r\nExit code: %i\r\n%s");
    EXPECT_EQ(english.at(45), "Database initialization");
    EXPECT_EQ(english.at(1034), "Failed to open service.\nError code: %i.");
    // A backslash of its own, never a line feed.
    for (const LanguageEntry& entry : kLanguages) {
        // "COMPUTER\name" is the awkward case for the table's escapes: the backslash is followed
        // by an n, and reading the pair as an escape would break the account name over two lines.
        const std::string account = ReadLanguageTable(entry.language).at(1202078);
        EXPECT_NE(account.find('\\'), std::string::npos) << entry.language << " " << account;
        EXPECT_EQ(account.find('\n'), std::string::npos) << entry.language << " " << account;
    }
    EXPECT_EQ(english.at(1202078), "Or type an account name (COMPUTER\\name):");
}

// The string numbers the program's code asks for: the literal numbers
// given to the text functions, and dialog texts by their dialog and
// control.
std::set<int> NumbersInTheSources() {
    // The scan works on the source text, not on running code, so it sees just the literal numbers
    // that the patterns below can reach. It uses EXPECT and not ASSERT because a failed ASSERT
    // returns without a value, which does not compile in a function that returns the set.
    const QString root = QStringLiteral(SETUP_SOURCE_DIR);
    // The dialog numbers of the page names and of each class's kDialogId.
    std::map<QString, int> pages;
    {
        QFile wizard(root + QStringLiteral("/wizard/wizard.h"));
        EXPECT_TRUE(wizard.open(QIODevice::ReadOnly));
        // Matches declarations such as "kSomePage = 120" and captures name and number. A page
        // constant whose name does not end in "Page", or that is not given as a plain decimal, is
        // not found.
        static const QRegularExpression page(QStringLiteral("(k\\w+Page) = (\\d+)"));
        for (auto it = page.globalMatch(QString::fromUtf8(wizard.readAll())); it.hasNext();) {
            const auto m = it.next();
            pages[m.captured(1)] = m.captured(2).toInt();
        }
    }
    // The second capture is the first argument, up to a comma, semicolon or closing bracket, with
    // one level of inner brackets allowed. A call such as Text(failed ? 24 : 14) thus gives both
    // 24 and 14. The word boundary in front keeps "Text" from matching inside "DialogText", which
    // has a pattern of its own.
    static const QRegularExpression call(QStringLiteral(
        "\\b(LoadSetupString|FormatResourceString|LogResourceText|ServerText|ServerTextWithCode|ServerTextWithName|"
        "Text|ProductText)\\(([^,;()]*(?:\\([^()]*\\)[^,;()]*)*)"));
    // Captures the dialog, as a number or a name, and then the rest of the arguments up to the
    // closing bracket, where the control's number is looked for.
    static const QRegularExpression dialogText(QStringLiteral("\\bDialogText\\(\\s*(\\w+)\\s*,\\s*([^);]*)\\)"));
    // The boundaries leave out digits that are part of a name, such as the 8 in "utf8".
    static const QRegularExpression number(QStringLiteral("\\b\\d+\\b"));
    static const QRegularExpression dialogId(QStringLiteral("kDialogId = (\\d+)"));
    std::set<int> ids;
    for (const char* folder : {"app", "core", "migration", "server", "steps", "wizard"}) {
        // Subfolders are searched too, which is why the tests have to be left out by their path
        // below.
        QDirIterator files(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // The text functions themselves take numbers, they use none.
            if (path.contains(QStringLiteral("/tests/")) || path.contains(QStringLiteral("/setup_texts."))) continue;
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QString code = QString::fromUtf8(file.readAll());
            // A captured argument may hold several numbers, as in a conditional, and all of them
            // are collected. An argument without a literal number adds nothing.
            for (auto it = call.globalMatch(code); it.hasNext();)
                for (auto n = number.globalMatch(it.next().captured(2)); n.hasNext();) ids.insert(n.next().captured().toInt());
            int ownDialog = 0;
            // A .cpp file finds the dialog number of its class in the header of the same name. For
            // a .h file the replacement changes nothing, so the header is read again as its own.
            // Without a header or a kDialogId the number stays 0.
            QFile header(QString(path).replace(QRegularExpression(QStringLiteral("\\.cpp$")), QStringLiteral(".h")));
            if (header.open(QIODevice::ReadOnly))
                if (const auto m = dialogId.match(QString::fromUtf8(header.readAll())); m.hasMatch()) ownDialog = m.captured(1).toInt();
            for (auto it = dialogText.globalMatch(code); it.hasNext();) {
                const auto m = it.next();
                const QString dialog = m.captured(1);
                bool literal = false;
                int id = dialog.toInt(&literal);
                // The dialog is resolved in this order: a literal number, the file's own
                // kDialogId, then a page name from wizard.h. Any other name gives 0, and the call
                // is passed over below.
                if (!literal) id = dialog == QLatin1String("kDialogId") ? ownDialog : pages.count(dialog) ? pages[dialog] : 0;
                const auto control = number.match(m.captured(2));
                // A dialog text's number is the dialog times 10000 plus the control: dialog 120
                // with control 2078 gives 1202078. Controls must therefore stay below 10000, or
                // two dialogs' numbers would overlap.
                if (id != 0 && control.hasMatch()) ids.insert(id * 10000 + control.captured().toInt());
            }
        }
    }
    return ids;
}

TEST(SetupTexts, EveryNumberTheProgramUsesHasATextInEveryLanguage) {
    const std::set<int> used = NumbersInTheSources();
    // Some the scan must find: the steps', the wizard's and its dialogs'.
    for (int id : {45, 47, 71, 72, 73, 74, 1015, 1016, 1033, 1039, 1043, 1202078, 1142035, 1022019, 1162064})
        EXPECT_TRUE(used.count(id)) << id;
    for (const LanguageEntry& entry : kLanguages) {
        const auto table = ReadLanguageTable(entry.language);
        // A text counts as present when it is found and not empty, since an empty one would show
        // as a blank label.
        for (int id : used) {
            const auto it = table.find(id);
            EXPECT_TRUE(it != table.end() && !it->second.empty()) << "language " << entry.language << ": no text " << id;
        }
    }
}

TEST(SetupTexts, EveryLanguageHasALicenceAndReadmeOfItsOwn) {
    for (const char* name : {"license", "readme"}) {
        const QString english = LoadLocalizedText(QString::fromLatin1(name), 1033, 1033);
        ASSERT_FALSE(english.isEmpty()) << name;
        // Starts with the English text, so a language that merely falls back to English is caught
        // as a duplicate below.
        std::set<QString> seen = {english};
        for (const LanguageEntry& entry : kLanguages) {
            if (entry.language == 1033) continue;
            const QString text = LoadLocalizedText(QString::fromLatin1(name), entry.language, 1033);
            EXPECT_TRUE(text.contains(QStringLiteral("Taldrin 2026"))) << name << " " << entry.language;
            // insert() reports false when an equal text is already in the set, so one pass
            // compares each language with all those before it.
            EXPECT_TRUE(seen.insert(text).second) << name << " " << entry.language << " shows another language's text";
        }
    }
}

// A term of the product reads the same in every text of a language: each
// text whose English says "process data" uses the language's one term, and
// no other rendering of it appears anywhere (tables, licence, readme).
TEST(SetupTexts, TheProcessDataTermIsOneTermInEachLanguage) {
    // A new language is checked by adding a row: its number, the one right term and the renderings
    // that must not appear.
    const struct {
        int language;
        const char* term;
        std::vector<const char*> others;
    } terms[] = {
        // "工艺数据库" is the technology databases, another term.
        {2052, "过程数据", {"流程数据", "进程数据"}},
    };
    const auto english = ReadLanguageTable(1033);
    for (const auto& t : terms) {
        SCOPED_TRACE(t.language);
        const QString term = QString::fromUtf8(t.term);
        const auto table = ReadLanguageTable(t.language);
        for (const auto& [id, text] : english) {
            const QString translated = QString::fromStdString(table.at(id));
            // The English side is matched without regard to case, so a heading such as "Process
            // data" requires the term too.
            if (QString::fromStdString(text).contains(QStringLiteral("process data"), Qt::CaseInsensitive))
                EXPECT_TRUE(translated.contains(term)) << id << ": " << table.at(id);
            // This runs for every text, also where the English does not say "process data",
            // because a wrong rendering could have slipped in anywhere.
            for (const char* other : t.others)
                EXPECT_FALSE(translated.contains(QString::fromUtf8(other))) << id << ": " << table.at(id);
        }
        // In the long texts just the wrong renderings are looked for; that the right term is
        // present is not checked here.
        for (const char* name : {"license", "readme"}) {
            const QString text = LoadLocalizedText(QString::fromLatin1(name), t.language, 1033);
            for (const char* other : t.others) EXPECT_FALSE(text.contains(QString::fromUtf8(other))) << name;
        }
    }
}

// A damaged table line is skipped; it never ends setup.
TEST(SetupTexts, LinesWithoutAWholeNumberAreSkipped) {
    // The form is number, tab, text. The number must fill everything before the tab and fit an
    // int: 99999999999 is above 2147483647, and " 3" fails for its leading blank. A carriage
    // return before the line feed is dropped, the two characters \n in a text become a line feed,
    // and the last line needs no line feed at its end.
    const std::map<int, std::string> table = ParseLanguageTable(
        "# comment\n"
        "1\tone\r\n"
        "x\tletters\n"
        "99999999999\ttoo large\n"
        "-99999999999\ttoo small\n"
        "12abc\ttrailing letters\n"
        "\tno number\n"
        " 3\tblank first\n"
        "no tab\n"
        "\n"
        "2\ttwo\\nlines\n"
        "-4\tnegative\n"
        "2147483647\tlargest");
    const std::map<int, std::string> expected = {
        {1, "one"}, {2, "two\nlines"}, {-4, "negative"}, {2147483647, "largest"}};
    // The maps are compared whole, so a damaged line that got in under some other number, such as
    // 0 or 12, would fail as well.
    EXPECT_EQ(table, expected);
}

// A result of 0 means the program's own English texts. The low ten bits of a language number are
// its main language: 3079 and 1031 both give 7, 1028 and 2052 both give 4, 2070 and 1046 both give
// 22. That is how a regional variant finds the table of its main language. Where neither the
// language nor the user interface language leads to a table, the result is 0.
TEST(SetupTexts, SatelliteRules) {
    struct Case {
        int language, ui, table;
    } cases[] = {
        {1033, 1031, 0},     // English keeps the program's own texts
        {0, 1033, 0},        // no language: the user's own
        {0, 1031, 1031},
        {1031, 1033, 1031},
        {3079, 1033, 1031},  // German (Austria) finds the neutral German table
        {1028, 1033, 2052},  // Chinese (Taiwan) finds the Chinese table
        {2070, 1033, 1046},  // Portuguese (Portugal)
        {1049, 1033, 1049},
        {1040, 1033, 0},     // Italian has none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(LoadSatellite(c.language, c.ui), c.table);
        // The chosen table is state shared by the process, and each load replaces the one before,
        // which is why the cases can run one after another without unloading.
        EXPECT_EQ(ActiveSatellite(), c.table);
    }
    // Text() follows the loaded table at once, while LoadSetupString() belongs to the core and
    // follows it through the source that InstallTextSource() sets.
    LoadSatellite(1031, 1033);
    EXPECT_EQ(Text(2), QStringLiteral("Möchten Sie das Setup wirklich abbrechen?"));
    InstallTextSource();
    EXPECT_EQ(LoadSetupString(9), "Setup wird abgebrochen...");
    EXPECT_EQ(LanguageName(507), QStringLiteral("中文"));  // names always from the program's own table
    // The source stays installed here. That the next lookup turns English shows that it reads the
    // active table at each call and keeps no copy of the German one.
    UnloadSatellite();
    EXPECT_EQ(LoadSetupString(9), "Canceling setup...");
    // Puts the process-wide source back to none, so later tests get the core's own texts.
    SetStringSource({});
}

// ---- Pictures ----

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    // The buffer writes straight into the byte array, so the array must outlive it. The format is
    // named in the save call because a buffer has no file name to take it from.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Inserts an animation control chunk (frames, plays) after the header.
QByteArray WithAnimationChunk(QByteArray png, quint32 frames) {
    QByteArray chunk;
    // PNG stores its numbers with the highest byte first, whatever the byte order of the machine.
    auto be = [&](quint32 v) {
        for (int s = 24; s >= 0; s -= 8) chunk.append(char((v >> s) & 0xFF));
    };
    // A chunk's length counts its data alone, here two numbers of 4 bytes, and neither the type
    // nor the checksum.
    be(8);
    chunk.append("acTL");
    be(frames);
    be(0);
    // The chunk's CRC-32 over its type and data.
    quint32 crc = 0xFFFFFFFFu;
    // Starts at 4 to pass over the length, which the checksum does not cover. At this point the
    // chunk is 16 bytes long, so 12 bytes go in: the type, the frames and the plays.
    for (int i = 4; i < chunk.size(); ++i) {
        crc ^= quint8(chunk[i]);
        // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial
        // is applied exactly when a one is shifted out, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    be(crc ^ 0xFFFFFFFFu);
    // The signature takes 8 bytes and the header chunk 25 (length 4, type 4, data 13, checksum 4),
    // so the new chunk starts at byte 33, ahead of the picture data, where an animation control
    // chunk has to stand.
    png.insert(8 + 25, chunk);
    return png;
}

TEST(SetupPictures, OnlyTrueColourSingleFramePngsAreAccepted) {
    QImage rgba(4, 3, QImage::Format_ARGB32);
    rgba.fill(QColor(10, 20, 30, 128));
    QImage rgb(4, 3, QImage::Format_RGB888);
    rgb.fill(QColor(10, 20, 30));
    // The refused pictures are made from the accepted ones by conversion, so size and content stay
    // alike and the pixel format is what decides.
    QImage palette = rgba.convertToFormat(QImage::Format_Indexed8);
    QImage grey = rgb.convertToFormat(QImage::Format_Grayscale8);
    QImage grey16 = rgb.convertToFormat(QImage::Format_Grayscale16);
    QImage rgba64 = rgba.convertToFormat(QImage::Format_RGBA64);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"rgba", PngBytes(rgba), true},
        {"rgb", PngBytes(rgb), true},
        {"one frame", WithAnimationChunk(PngBytes(rgba), 1), true},
        {"palette", PngBytes(palette), false},
        {"grey", PngBytes(grey), false},
        {"grey 16", PngBytes(grey16), false},
        {"16-bit samples", PngBytes(rgba64), false},
        {"two frames", WithAnimationChunk(PngBytes(rgba), 2), false},
        {"not a png", QByteArray("GIF89a........................................"), false},
        {"cut short", PngBytes(rgba).left(40), false},
    };
    // The picture cut to 40 bytes still has its signature and header, 33 bytes, whole. It shows
    // that a good header is not enough and that missing pixel data gives a null image.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = DecodePng(c.bytes);
        EXPECT_EQ(!image.isNull(), c.accepted);
        if (c.accepted) {
            // Both accepted kinds come out in the same premultiplied format, also the one without
            // alpha, so callers have one pixel layout to deal with.
            EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(image.size(), QSize(4, 3));
        }
    }
}

TEST(SetupPictures, TheProgramsPicturesLoadAtTheirSizes) {
    const struct {
        int id, w, h;
    } pictures[] = {{129, 600, 470}, {130, 585, 455}, {131, 585, 455}, {132, 585, 455}, {133, 72, 48},
                    {134, 72, 48},   {135, 72, 48},   {138, 16, 16},   {508, 72, 48},   {509, 72, 48},
                    {510, 72, 48},   {511, 72, 48}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.id);
        const QImage image = LoadPngBitmap(p.id);
        // A missing picture ends the test here, with its number in the trace.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(p.w, p.h));
    }
    // The overlays are transparent where they show nothing.
    EXPECT_EQ(qAlpha(LoadPngBitmap(131).pixel(0, 0)), 0);
    // An unknown number gives a null image.
    EXPECT_TRUE(LoadPngBitmap(999).isNull());
}

TEST(SetupPictures, ResizeIsTheFixedPointBilinearFormula) {
    // 2 x 2 to 4 x 4: fx = fy = 128, so every second target pixel falls
    // halfway; neighbours beyond the last row and column count as 0.
    const std::vector<std::uint32_t> source = {0x00000000u, 0x80808080u, 0x40404040u, 0xFFFFFFFFu};
    // Worked per byte and cut down, not rounded: row 0.5, second pixel, is (0x00 + 0x80 + 0x40 +
    // 0xFF) / 4 = 447 / 4, which gives 111 or 0x6F. The last pixel of row 0 lies between 0x80 and
    // the 0 beyond the edge, which gives 0x40.
    const std::vector<std::uint32_t> expected = {
        0x00000000u, 0x40404040u, 0x80808080u, 0x40404040u,  // row 0
        0x20202020u, 0x6F6F6F6Fu, 0xBFBFBFBFu, 0x5F5F5F5Fu,  // row 0.5
        0x40404040u, 0x9F9F9F9Fu, 0xFFFFFFFFu, 0x7F7F7F7Fu,  // row 1
        0x20202020u, 0x4F4F4F4Fu, 0x7F7F7F7Fu, 0x3F3F3F3Fu,  // row 1.5 (below is 0)
    };
    EXPECT_EQ(ResizePixels(source, 2, 2, 4, 4), expected);
    // Each byte is filtered on its own (alpha like the colours).
    const std::vector<std::uint32_t> mixed = {0xFF000000u, 0x00FF0000u};
    // Halfway between the two pixels, 255 / 2 gives 0x7F in the alpha byte and in the red byte,
    // and neither carries into the other.
    EXPECT_EQ(ResizePixels(mixed, 2, 1, 4, 1)[1], 0x7F7F0000u);
    // Sizes below 1 count as 1.
    EXPECT_EQ(ResizePixels(source, 2, 2, 0, -3).size(), 1u);
}

TEST(SetupPictures, AttachAndCreateKeepTheDepthAndPixels) {
    // The three formats stand for 24, 16 and 32 bits per pixel.
    for (QImage::Format format : {QImage::Format_RGB888, QImage::Format_RGB16, QImage::Format_ARGB32_Premultiplied}) {
        SCOPED_TRACE(int(format));
        QImage image(3, 2, format);
        image.fill(QColor(200, 100, 50));
        // One odd pixel with three different channel values shows up swapped rows, columns or
        // colours, which a plain fill would hide.
        image.setPixelColor(1, 1, QColor(8, 252, 16));
        CImageHelper helper;
        ASSERT_TRUE(helper.Attach(image));
        helper.Resize(3, 2);  // the same size changes nothing
        const QImage back = helper.CreateBitmap();
        // The depth must come back as it was, although the helper holds the pixels in 32-bit words
        // in between.
        EXPECT_EQ(back.depth(), image.depth());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(back.pixel(x, y), image.pixel(x, y)) << x << "," << y;
        EXPECT_TRUE(helper.CreateBitmap().isNull());  // the buffer went with it
    }
    // 16-bit words hold the unscaled fields: blue 0-4, green 8-13, red 16-20.
    QImage rgb16(1, 1, QImage::Format_RGB16);
    // Full red and blue without green are 31, 0 and 31 in this format. Red at bit 16 and blue at
    // bit 0 give 0x001F001F. Each field starts at a byte of its own, so a filter that works byte
    // by byte treats the fields separately.
    rgb16.fill(QColor(255, 0, 255));
    CImageHelper helper;
    ASSERT_TRUE(helper.Attach(rgb16));
    EXPECT_EQ(helper.Pixels()[0], 0x001F001Fu);
    // Palette pictures and null images are refused by the return value, so callers have to check
    // it before they go on.
    EXPECT_FALSE(helper.Attach(QImage(2, 2, QImage::Format_Indexed8)));
    EXPECT_FALSE(helper.Attach(QImage()));
}

// ---- Tables ----

TEST(WizardTables, FinishTextByActionAndState) {
    // uninstall, repair, configure, install, upgrade x cancelled, failed, done
    const int expected[5][3] = {{20, 25, 15}, {19, 24, 14}, {18, 23, 13}, {16, 21, 11}, {17, 22, 12}};
    const PackageAction actions[5] = {kPackageUninstall, kPackageRepair, kPackageConfigure, kPackageInstall,
                                      kPackageUpgrade};
    const int states[3] = {kStateCancelled, kStateFailed, kStateNone};
    // Each action is tried for either product alone. The numbers run in blocks of five: done 11 to
    // 15, cancelled 5 higher, failed 10 higher. Install is thus 11 when done, 16 when cancelled
    // and 21 when failed.
    for (int a = 0; a < 5; ++a)
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(FinishTextId(actions[a], kPackageNone, states[s]), expected[a][s]) << a << "," << s;
            EXPECT_EQ(FinishTextId(kPackageNone, actions[a], states[s]), expected[a][s]) << a << "," << s;
        }
    // Uninstall comes before install, whichever product has it; a reboot
    // still counts as done.
    EXPECT_EQ(FinishTextId(kPackageInstall, kPackageUninstall, kStateNone), 15);
    EXPECT_EQ(FinishTextId(kPackageInstall, kPackageNone, kStateReboot), 11);
    // With no action for either product there is nothing to report, and 0 stands for no text.
    EXPECT_EQ(FinishTextId(kPackageNone, kPackageNone, kStateFailed), 0);
    // The text names the product whose action it reports.
    EXPECT_TRUE(FinishTextNamesOption(kPackageNone, kPackageUninstall));
    // The option is named when its action is the one reported. When both products have the same
    // action, as in two of the checks below, the first product is named.
    EXPECT_TRUE(FinishTextNamesOption(kPackageConfigure, kPackageUninstall));
    EXPECT_TRUE(FinishTextNamesOption(kPackageNone, kPackageInstall));
    EXPECT_FALSE(FinishTextNamesOption(kPackageUninstall, kPackageUninstall));
    EXPECT_FALSE(FinishTextNamesOption(kPackageInstall, kPackageInstall));
    EXPECT_FALSE(FinishTextNamesOption(kPackageInstall, kPackageNone));
}

TEST(WizardTables, OverlaysOfTheInitializationAndFinishPages) {
    // P present, O present, option installed -> initialization, finish
    const struct {
        // The eight rows are all the combinations of the three flags, and 0 means no overlay. When
        // the option is present, its installed flag makes no difference: 132 with P, 131 without.
        // The two functions part in a single row, P present and the option installed but not
        // present: 132 on the initialization page, none on the finish page.
        bool p, o, installed;
        int init, finish;
    } cases[] = {{true, true, false, 132, 132},  {true, true, true, 132, 132},   {false, true, false, 131, 131},
                 {false, true, true, 131, 131},  {true, false, false, 0, 0},     {true, false, true, 132, 0},
                 {false, false, false, 0, 0},    {false, false, true, 132, 132}};
    for (const auto& c : cases) {
        EXPECT_EQ(InitializationOverlay(c.p, c.o, c.installed), c.init) << c.p << c.o << c.installed;
        EXPECT_EQ(FinishOverlay(c.p, c.o, c.installed), c.finish) << c.p << c.o << c.installed;
    }
}

TEST(WizardTables, PagesOfARun) {
    using V = std::vector<int>;
    const V tail = {kProgressPage, kFinishPage};
    // Every run starts with the initialization page and ends with progress and finish, so the rows
    // below list just what comes between.
    auto with = [&](V middle) {
        V all = {kInitializationPage};
        all.insert(all.end(), middle.begin(), middle.end());
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // The source flag matters in the pair of configure with install: with it the run shows
    // maintenance and customize, without it the licence alone. Order counts as well, since the
    // vectors are compared element by element.
    const struct {
        PackageAction p, o;
        bool source;
        V pages;
    } cases[] = {
        {kPackageInstall, kPackageInstall, true, with({kReadmePage, kLicensePage, kInstallModePage, kCustomizePage})},
        {kPackageUninstall, kPackageUninstall, true, with({})},
        {kPackageRepair, kPackageNone, true, with({})},
        {kPackageNone, kPackageInstall, true, with({kLicensePage})},
        {kPackageNone, kPackageUpgrade, true, with({kUpgradePage})},
        {kPackageNone, kPackageNone, true, with({})},
        {kPackageUpgrade, kPackageNone, true, with({kUpgradePage})},
        {kPackageConfigure, kPackageInstall, true, with({kMaintenancePage, kCustomizePage})},
        {kPackageConfigure, kPackageInstall, false, with({kLicensePage})},
        {kPackageConfigure, kPackageUpgrade, true, with({})},
        {kPackageConfigure, kPackageNone, false, with({kMaintenancePage, kCustomizePage})},
    };
    for (const auto& c : cases) EXPECT_EQ(CSetupWizard::PagesFor(c.p, c.o, c.source), c.pages) << c.p << "," << c.o;
}

// Three buttons of 44 in the 156 from 70 to 226 leave 24, a gap of 12 and a step of 56. Four would
// need 212 that way, so the gap becomes 6 and the step 50. The column is then 194 high and centred
// on 148, the middle of the old span, so it starts at 51 and ends at 245.
TEST(WizardTables, MaintenanceButtonsStackAtTheModifyButtonsPlace) {
    // The resource places: Modify at 70, Remove ending at 226, height 44.
    EXPECT_EQ(StackButtons(70, 226, 44, 3), (std::vector<int>{70, 126, 182}));
    // Two buttons keep the step of 56 and the upper places. They are not spread out to fill the
    // span.
    EXPECT_EQ(StackButtons(70, 226, 44, 2), (std::vector<int>{70, 126}));
    // Four do not fit: the gap halves and the column moves up.
    EXPECT_EQ(StackButtons(70, 226, 44, 4), (std::vector<int>{51, 101, 151, 201}));
}

TEST(WizardHelpers, ButtonTextSplitsAtTheFirstLineFeed) {
    EXPECT_EQ(CSetupButton::SplitText(QStringLiteral("Single &workspace\nTo use Taldrin locally")),
              std::make_pair(QStringLiteral("Single &workspace"), QStringLiteral("To use Taldrin locally")));
    // Carriage returns before the line feed are dropped, however many there are, and later line
    // feeds stay in the second part.
    EXPECT_EQ(CSetupButton::SplitText(QStringLiteral("Title\r\r\nA\nB")),
              std::make_pair(QStringLiteral("Title"), QStringLiteral("A\nB")));
    // Without a line feed the whole text is the title and the second part is empty.
    EXPECT_EQ(CSetupButton::SplitText(QStringLiteral("One line")), std::make_pair(QStringLiteral("One line"), QString()));
}

}  // namespace
}  // namespace setup::wizard

int main(int argc, char** argv) {
    // Also when the test runner lists the cases: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is read when this object is built, so the variable has to be set before it. The
    // object must also live until the tests have run, because the picture tests use Qt's image
    // classes.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
