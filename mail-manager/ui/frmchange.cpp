/*
 * Runs the template editor: the text is loaded when the dialog is built, changed by hand or by
 * inserting placeholders, and written back on saving. Saving asks a replaceable chooser for the
 * target, makes that the current template file, writes the text, calls the caller's callback and
 * closes the dialog. The current file name is shared through `sVorlagenDatei()`, so a save also
 * changes it outside this dialog.
 */
#include "mail-manager/ui/frmchange.h"

#include "mail-manager/core/Vorlagen.h"
#include "mail-manager/ui/Postelo.h"

#include "common/widgets/StyledButtonSeam.h"
#include "platform/appdir/AppDir.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora::postelo::ui {

namespace {

std::optional<frmchange::Choice> askWithDialog(const QString& folder, const QString& name, int filterIndex,
                                               QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(folder);
    if (!name.isEmpty())
        dialog.selectFile(name);
    const QStringList filters = {QStringLiteral("Standardvorlagen *.dat (*.dat)"),
                                 QStringLiteral("Vorlagen *.datV (*.datV)")};
    dialog.setNameFilters(filters);
    // Filter indexes count from 1, so 1 selects "*.dat" and 2 selects "*.datV". An index outside
    // the list yields an empty filter name here instead of an invalid access.
    dialog.selectNameFilter(filters.value(filterIndex - 1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // Turns the list position back into the 1-based index; a filter that is not in the list gives
    // -1 + 1 = 0.
    return frmchange::Choice{dialog.selectedFiles().first(),
                             int(filters.indexOf(dialog.selectedNameFilter())) + 1};
}

frmchange::SaveChooser& chooser()
{
    // Created on first use and returned by reference, so `setSaveChooser` can replace it for all
    // later saves.
    static frmchange::SaveChooser c = &askWithDialog;
    return c;
}

} // namespace

void frmchange::setSaveChooser(SaveChooser c)
{
    // An empty function restores the real dialog; calling an empty `std::function` would throw.
    chooser() = c ? std::move(c) : SaveChooser(&askWithDialog);
}

frmchange::frmchange(QWidget* parent, std::function<void()> afterSave)
    : QDialog(parent)
    , m_afterSave(std::move(afterSave))
{
    dialogLooks(*this, parent, QStringLiteral("Eigene Vorlagen erstellen"));
    auto* label = new QLabel(QStringLiteral("Bitte achten Sie auf die Platzhalter, die folgendermaßen "
                                            "gekennzeichnet sind: [#ebaynameto#]. Diese Platzhalter "
                                            "dürfen nicht verändert werden."),
                             this);
    label->setWordWrap(true);
    m_rtf1 = new QPlainTextEdit(this);
    m_rtf1->setPlainText(readRTF());
    m_combo = new QComboBox(this);
    m_combo->addItems(placeholderNames());
    m_combo->setCurrentIndex(0);

    auto* row = new QHBoxLayout;
    row->addWidget(m_combo);
    auto button = [&](const char* caption, void (frmchange::*handler)()) {
        QWidget* b = widgets::makeStyledButton(QString::fromUtf8(caption), {}, this);
        b->setMinimumSize(130, 26);
        // `handler` is captured by value because the click comes long after this lambda's
        // parameters are gone.
        widgets::onStyledButtonClick(b, this, [this, handler] { (this->*handler)(); });
        row->addWidget(b);
    };
    button("Platzhalter einfügen", &frmchange::Zuvaro1_Click);
    row->addStretch();
    button("Speichern unter...", &frmchange::cmdsave_Click);
    button("Abbrechen", &frmchange::cmdcancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_rtf1, 1);
    layout->addLayout(row);
    resize(640, 480);
}

void frmchange::Zuvaro1_Click()
{
    // Inserts at the cursor and replaces a selection, if there is one.
    m_rtf1->textCursor().insertText(m_combo->currentText());
}

void frmchange::cmdsave_Click()
{
    const std::optional<Choice> choice =
        chooser()(appdir::binDir(), sVorlagenDatei(), initialTemplateFilter(sVorlagenDatei()), this);
    if (!choice)
        return;
    // Must come before `savefile()`, which takes no path and writes to the current template file.
    // On cancel this point is not reached, so the old name stays and the dialog remains open.
    sVorlagenDatei() = savedTemplatePath(choice->path, choice->filterIndex);
    savefile();
    if (m_afterSave)
        m_afterSave();
    accept();
}

void frmchange::cmdcancel_Click()
{
    reject();
}

bool frmchange::savefile()
{
    QString text = m_rtf1->toPlainText();
    // The editor separates lines with a bare LF, while the file gets CR LF: "a\nb" is written as
    // "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return WriteRTF(text);
}

} // namespace velmora::postelo::ui
