/*
 * Supplies texts by number, to the wizard through Text() and to the setup core through the source
 * set by InstallTextSource(). LoadSatellite() maps a language to one of the tables in the
 * program's resources, parses it and makes it active, together with Qt's own translation. Lookup()
 * asks the active table first and the English one after it, so a gap in a translation shows
 * English. The active table is shared under activeMutex, which lets a lookup run while another
 * thread changes the language.
 */
#include "setup_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <charconv>
#include <memory>
#include <mutex>

#include "setup_strings.h"

namespace setup::wizard {
namespace {

// "\n" is a line feed, "\r" a carriage return and "\\" a backslash, so a
// text can hold "COMPUTER\name"; any other backslash stays as it is.
std::string Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no next character; '\0' matches no escape, so it is
        // kept.
        const char next = text[i] == '\\' && i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == 'n' || next == 'r' || next == '\\') {
            out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
            // The second character is used up too. Two backslashes followed by "n" therefore give
            // one backslash and an "n", not a line feed.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

using Table = std::map<int, std::string>;

const Table& EnglishTable() {
    // Read once, at first use; the language guarantees that a static local is initialised by one
    // thread only.
    static const Table table = ReadLanguageTable(1033);
    return table;
}

std::mutex activeMutex;
std::shared_ptr<const Table> activeTable;  // null: English
int activeLanguage = 0;

std::string Lookup(int id) {
    std::shared_ptr<const Table> table;
    {
        const std::lock_guard<std::mutex> lock(activeMutex);
        // Only the pointer is copied under the lock. The copy keeps the table alive through the
        // search even if UnloadSatellite() drops it meanwhile.
        table = activeTable;
    }
    if (table) {
        const auto it = table->find(id);
        if (it != table->end()) return it->second;
    }
    const auto it = EnglishTable().find(id);
    // A number in neither table gives an empty text.
    return it != EnglishTable().end() ? it->second : std::string();
}

// Qt's own texts (the standard buttons Yes, No, OK, Cancel ...) in the
// table's language, from the translations Qt installs; none for English.
std::unique_ptr<QTranslator> qtTranslator;

QString QtLocaleName(int tableLanguage) {
    switch (tableLanguage) {
    case 1031: return QStringLiteral("de");
    case 1034: return QStringLiteral("es");
    case 1036: return QStringLiteral("fr");
    case 1046: return QStringLiteral("pt_BR");
    case 1049: return QStringLiteral("ru");
    case 2052: return QStringLiteral("zh_CN");
    default: return {};
    }
}

void InstallQtTranslation(int tableLanguage) {
    if (qtTranslator) {
        // The translator is taken out of the application before it is destroyed.
        QCoreApplication::removeTranslator(qtTranslator.get());
        qtTranslator.reset();
    }
    const QString name = QtLocaleName(tableLanguage);
    // Language 0 has no locale name, so InstallQtTranslation(0) only removes the current
    // translator.
    if (name.isEmpty() || !QCoreApplication::instance()) return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return;
    QCoreApplication::installTranslator(translator.get());
    // installTranslator() does not take ownership, so the translator is kept here for as long as
    // it is installed.
    qtTranslator = std::move(translator);
}

}  // namespace

bool QtTranslationLoaded() { return qtTranslator != nullptr; }

std::map<int, std::string> ParseLanguageTable(std::string_view bytes) {
    Table table;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        // For a last line without a line feed `end` is npos, and substr() takes all that is left.
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == '#') continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        // The whole field before the tab is the number; a line with
        // anything else there (or a number out of range) is no text.
        int id = 0;
        const char* first = line.data();
        const char* last = line.data() + tab;
        const auto [stop, status] = std::from_chars(first, last, id);
        // "12a" stops before the tab and is refused, as is " 12", since from_chars() skips no
        // blanks.
        if (tab == 0 || status != std::errc() || stop != last) continue;
        // Only the first tab separates, so the text may hold more of them. Of two lines with the
        // same number the later one counts.
        table[id] = Unescape(std::string(line.substr(tab + 1)));
    }
    return table;
}

std::map<int, std::string> ReadLanguageTable(int language) {
    QFile file(QStringLiteral(":/setup/strings/%1.txt").arg(language));
    // A missing table is not an error: the empty result makes LoadSatellite() stay with English.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return ParseLanguageTable(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

int TableLanguage(int language) {
    // The low ten bits of a Windows language identifier are the primary language, so regional
    // variants share a table: 3079 (0xC07, German in Austria) gives 0x07 and so 1031.
    switch (language & 0x3FF) {
    case 0x04: return 2052;  // Chinese
    case 0x07: return 1031;  // German
    case 0x0A: return 1034;  // Spanish
    case 0x0C: return 1036;  // French
    case 0x16: return 1046;  // Portuguese
    case 0x19: return language == 1049 ? 1049 : 0;  // only Russian (Russia) has its table
    default: return 0;
    }
}

int LoadSatellite(int language, int uiLanguage) {
    // Unloading first means that each early return below leaves English active.
    UnloadSatellite();
    // The UI language counts only when `language` is 0, not when `language` has no table.
    const int tableLanguage = TableLanguage(language != 0 ? language : uiLanguage);
    if (tableLanguage == 0) return 0;
    auto table = std::make_shared<const Table>(ReadLanguageTable(tableLanguage));
    if (table->empty()) return 0;
    {
        const std::lock_guard<std::mutex> lock(activeMutex);
        activeTable = std::move(table);
        activeLanguage = tableLanguage;
    }
    // Called with the lock released: installing a translator sends a LanguageChange event, and a
    // handler that looked up a text would lock the same mutex again.
    InstallQtTranslation(tableLanguage);
    return tableLanguage;
}

void UnloadSatellite() {
    {
        const std::lock_guard<std::mutex> lock(activeMutex);
        activeTable.reset();
        activeLanguage = 0;
    }
    InstallQtTranslation(0);
}

int ActiveSatellite() {
    const std::lock_guard<std::mutex> lock(activeMutex);
    return activeLanguage;
}

QString Text(int id) { return QString::fromStdString(Lookup(id)); }

QString ProductText(int id) { return Text(id).replace(QLatin1String("%s"), QLatin1String(kProductFamily)); }

QString LanguageName(int nameId) {
    // Language names come from the English table whatever language is active, so they read the
    // same throughout.
    const auto it = EnglishTable().find(nameId);
    return it != EnglishTable().end() ? QString::fromStdString(it->second) : QString();
}

QString ApplicationName() { return ProductText(1); }

// The core's texts come from the tables from the start.
void InstallTextSource() { SetStringSource([](int id) { return Lookup(id); }); }

}  // namespace setup::wizard
