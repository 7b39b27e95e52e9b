#include "ui_text.h"

#include <map>

namespace ui {
namespace {

// The host's string table as far as the windows of this folder use it.
const std::map<int, const char*>& Table() {
    static const std::map<int, const char*> table = {
        {1001, "Taldrin Plenix Macro"},
        {2006, "\nEinstellung"},
        {2007, "\nBerechnungsparameter laden"},
        {2008, "\nBerechnungsparameter speichern"},
        {2009, "\nNeues Arbeitsblatt"},
        {2010, "\nArbeitsblatt laden"},
        {2011, "\nArbeitsblatt speichern"},
        {2012, "\nAbwicklung als DXF-Datei speichern"},
        {2013, "\n3D-Figur als DXF-Datei speichern"},
        {2014, "\nSpeichern in Taldrin Datenbank"},
        {2015, "\nWerkzeugleiste zeigen oder verbergen"},
        {2016, "\nProgramm beenden"},
        {10001, "Beschreibung"},
        {10002, "Wert"},
        {10003, "Name des Parameters"},
        {10004, "Keine"},
        {10011, "Wert"},
        {10012, "Name der Option"},
        {10013, "unbekannt"},
        {10014, "mm"},
        {10015, "inch"},
        {10017, "grad"},
        {10021, "Name der Gruppe"},
        {10031, "Error"},
        {10042, "Eingegebene Anzahl der Varianten ist in der Baumstruktur aller Berechnungsvarianten zu gross."},
        {10081, "Error"},
        {10082, "Die Datei mit den Berechnungsparametern wird nicht gefunden."},
        {10091, "Dateien f\xC3\xBCr Geometrie und Technologie|*.QMinf||"},
        {10121, "Men\xC3\xBCwerkzeuge"},
        {10151, "Makrosammlung"},
        {10152, "Arbeitsblatt"},
        {10161, "Info"},
        {10162, "Geometrie"},
        {10163, "Technologie"},
        {10164, "Fehler"},
    };
    return table;
}

}  // namespace

QString StringResource(int id) {
    const auto it = Table().find(id);
    return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}

QString InterfaceText(int id, bool* found) {
    const auto it = Table().find(id);
    if (found) *found = it != Table().end();
    return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}

QString TranslateListing(const QString& piece) { return piece; }

QString FromRecord(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

}  // namespace ui
