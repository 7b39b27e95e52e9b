/*
 * Turns the caller's settings string into typed settings, and one of its fields into a catalogue
 * holding a single figure variant. ParseCommandLine cuts the string at semicolons and reads each
 * piece by its position, using LeadingInteger for the numbers. The first piece stays raw text, in
 * the form BuildSingleVariantCatalogue takes and splits further. Marking methods are stored as
 * given; UsableMarkingMethod brings them into range separately.
 */
#include "catalogue.h"

#include "description_file.h"
#include "prompts.h"

#include <climits>

namespace ui {

QString JoinArguments(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

// " -12x" gives -12. The value is held at INT_MAX + 1, not INT_MAX, so that negating it reaches
// INT_MIN exactly: "-2147483648" is kept, "-9999999999" becomes INT_MIN, and without the sign both
// end at INT_MAX.
int LeadingInteger(const QString& text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' ||
                     text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long v = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i].unicode() - u'0');
        if (v > INT_MAX) v = INT_MAX + 1LL;  // saturate rather than overflow
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    return int(v);
}

int UsableMarkingMethod(int method) { return method >= 1 && method <= 6 ? method : 1; }

namespace {

// The translation file name of a language field.  A field that would make the
// name longer than 511 characters, or that holds a path separator (so that it
// could name a file outside the program's folder), gives no translation.
QString TranslationFileName(const QString& language) {
    if (language.contains(u'/') || language.contains(u'\\')) return {};
    const QString name = QStringLiteral("PlenixParameter.") + language + QStringLiteral(".resx");
    // The fixed parts take 16 + 5 characters, which leaves 490 for the language field.
    return name.size() > 511 ? QString() : name;
}

}  // namespace

// Empty pieces are dropped before counting, so a blank field moves the later ones forward: in
// "A,b;;3" the 3 is field 2, the punch method. Absent fields keep their defaults, and pieces after
// the seventh are ignored.
CommandLineSettings ParseCommandLine(const QString& commandLine) {
    CommandLineSettings s;
    const QStringList fields = commandLine.split(u';', Qt::SkipEmptyParts);
    for (int k = 0; k < fields.size() && k < 7; ++k) {
        const QString& f = fields[k];
        switch (k) {
        case 0: s.hasFigureField = true; s.figureField = f; break;
        case 1: s.punchMarkingMethod = LeadingInteger(f); break;
        case 2: s.powderMarkingMethod = LeadingInteger(f); break;
        case 3: s.detailFlag = f.startsWith(u'1') ? 1 : 0; break;
        case 4: s.callerWindow = LeadingInteger(f); break;
        case 5: s.translationFileName = TranslationFileName(f); break;
        case 6: s.inchFlag = f.startsWith(u'1') ? 1 : 0; break;
        }
    }
    return s;
}

void FreeCatalogue(Catalogue& catalogue) { catalogue = Catalogue{}; }

bool BuildSingleVariantCatalogue(Catalogue& catalogue, const QString& field1) {
    FreeCatalogue(catalogue);
    const int declared = 1;
    catalogue.smallIconWidth = 16;
    catalogue.smallIconHeight = 16;
    catalogue.largeIconWidth = 96;
    catalogue.largeIconHeight = 48;
    catalogue.iconLibraryPath = QStringLiteral("ZephPlenix Icons Summary.dll");

    const std::u16string text = field1.toStdU16String();
    std::u16string name, path, icon;
    using host::CFileCaseInformation;
    // Both name and path must be present for an entry to be made; the icon may be missing. The
    // entry keeps levelMarker 0, so it counts as a variant and not as a block.
    if (CFileCaseInformation::SplitField(name, text, 1) && CFileCaseInformation::SplitField(path, text, 2)) {
        CatalogueEntry e;
        e.displayName = QString::fromStdU16String(name).left(127);
        e.descriptionPath = QString::fromStdU16String(path).left(127);
        e.iconName = CFileCaseInformation::SplitField(icon, text, 3) ? QString::fromStdU16String(icon).left(63)
                                                                      : QStringLiteral("IDI_DEFAULTVARIANT");
        catalogue.entries.push_back(e);
    }
    if (int(catalogue.entries.size()) < declared) {
        platform::Current<platform::Prompts>().Show(10031, 10042);
        return false;
    }
    return true;
}

}  // namespace ui
