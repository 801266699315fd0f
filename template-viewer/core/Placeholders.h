#pragma once

#include "common/settingsfile/modIni.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Placeholders of the templates and the standard texts that replace them.
namespace velmora::glintavo {

struct Pair
{
    QString placeholder; // a section name of the own file, "#" included
    QString text;        // the chosen standard text, HTML
};
using Pairs = QList<Pair>;

// The key of a placeholder section that holds the chosen text's position.
QString selectionKey();

// The pairs of every "#" section with a chosen text, in file order. A choice
// past the section's last text is lowered to it and written back.
Pairs subGetTexte(const settingsfile::modIni& ini, const QString& iniFile);

// Applies the pairs in order, each to the result of the one before: every
// occurrence, left to right, not overlapping, letter case significant. Equal
// to a QString::replace per pair, in one pass over the text.
QString replacePlaceholders(QStringView text, const Pairs& pairs);

// The history of shown pages: newest first, "leer" always last.
class HistoryList
{
public:
    HistoryList();
    static QString leer();

    const QStringList& entries() const { return m_entries; }
    int selected() const { return m_selected; }
    bool leerSelected() const { return m_selected == m_entries.size() - 1; }
    QString selectedText() const { return m_entries.value(m_selected); }

    void selectLeer() { m_selected = int(m_entries.size()) - 1; }
    void select(int index);
    // A shown page: moved or put on top (at most eight addresses) and selected.
    void add(const QString& address);

private:
    QStringList m_entries;
    int m_selected = 0;
};

} // namespace velmora::glintavo
