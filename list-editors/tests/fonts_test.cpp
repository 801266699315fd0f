/*
 * Hands the editor window of both programs to the font sweep, which is to show that their texts
 * fit. The windows are passed as factories, so the sweep decides when one is built.
 */
#include "list-editors/core/ListEditor.h"
#include "list-editors/ui/frmmain.h"

#include "common/db/Database.h"
#include "common/db/Schema.h"
#include "controls/button/ZuvaroButtons.h"
#include "testsupport/FontSweep.h"
#include "testsupport/TempSuite.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace velmora::listeditors {

TEST(Fonts, EveryWindowShowsItsTextsWhole)
{
    controls::installZuvaroButtons();
    test::TempSuite suite;
    db::Database db;
    QString error;
    ASSERT_TRUE(db::openSharedDatabase(db, suite.programDir() + QStringLiteral("/v.db"),
                                       QStringLiteral("durmelka"), &error))
        << error.toStdString();
    // A short and a long name, so that the list and the field are also tried with a wide entry.
    for (const char* seller : {"anna", "bert_der_verkaeufer_mit_langem_namen"}) {
        auto st = db.prepare(QStringLiteral("INSERT INTO TabSeller (Seller, StandardUser) VALUES (?, ?)"));
        st.bind(1, QString::fromUtf8(seller));
        st.bind(2, QStringLiteral("ich"));
        st.exec();
    }
    ListStore sellers(ListKind::Sellers, db, QStringLiteral("ich"));
    ListStore bidders(ListKind::Bidders, db, QStringLiteral("ich"));
    // These answers show nothing, so no message box can hold up the sweep.
    const ListEditor::Prompts quiet{[](const QString&) {}, [](const QString&) { return false; },
                                    [](const QString&) {}};

    const auto editor = [&](ListKind kind, ListStore& store, bool chosen) {
        // kind and chosen are copied because they end with the outer call, while the factory runs
        // later. The stores live until the end of the test.
        return [&, kind, chosen]() -> std::unique_ptr<QWidget> {
            auto w = std::make_unique<ui::frmmain>(kind, store, quiet);
            // The unique_ptr owns the window; if closing deleted it as well, it would be freed
            // twice.
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            if (chosen) {
                w->editor().choose(1);
                // choose changes only the editor's state and tells nobody, so the field is filled
                // by hand.
                w->field()->setText(w->editor().text());
            }
            return w;
        };
    };
    test::sweepFonts({
        {"Kivento frmmain", editor(ListKind::Sellers, sellers, false)},
        {"Kivento frmmain (a name chosen)", editor(ListKind::Sellers, sellers, true)},
        {"Morbeku frmmain", editor(ListKind::Bidders, bidders, false)},
    });
}

} // namespace velmora::listeditors
