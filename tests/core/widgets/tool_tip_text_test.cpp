// Tooltips draw the text they are given as written: a widget's, an item's and a cut cell's whole text that
// looks like markup read as that text, never as HTML.

#include "core/widgets/data/kit_cell_delegate.h"
#include "core/widgets/foundation/elided_label.h"

#include "kit_test.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>

using namespace oravela;
using namespace oravela::tests;

namespace {

const QString markup = QStringLiteral("<b>Ana</b>\n<img src='x.png'> Souza");

// The label of the tooltip shown after a tooltip request at `at` on `target`, or null.
QLabel* requestTip(QWidget* target, const QPoint& at)
{
    QHelpEvent request(QEvent::ToolTip, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &request);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == u"qtooltip_label" && window->isVisible())
            return qobject_cast<QLabel*>(window);
    }
    return nullptr;
}

void expectDrawnAsWritten(const QLabel* tip, const QString& text)
{
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text(), text);
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
}

class ToolTipTextTest : public KitTest
{
protected:
    ~ToolTipTextTest() override { QToolTip::hideText(); }

    // A kit table of one 80 px column and one row showing `text`, its tip `tip`.
    QTableView* table(const QString& text, const QString& tip)
    {
        auto* view = place(new QTableView);
        view->setItemDelegate(new KitCellDelegate(view));
        auto* model = new QStandardItemModel(1, 1, view);
        auto* item = new QStandardItem(text);
        item->setToolTip(tip);
        model->setItem(0, 0, item);
        view->setModel(model);
        view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->setColumnWidth(0, 80);
        QApplication::processEvents();
        return view;
    }

    static QPoint cellCentre(const QTableView& view) { return view.visualRect(view.model()->index(0, 0)).center(); }
};

TEST_F(ToolTipTextTest, AWidgetsTipReadsAsWritten)
{
    for (const QString& text : { markup, QStringLiteral("Ana & Bia < 3 anos\nRetorno") }) {
        auto* widget = place(new QLabel(QStringLiteral("Paciente")));
        widget->setToolTip(text);
        expectDrawnAsWritten(requestTip(widget, QPoint(5, 5)), text);
    }
}

// A cut title's hint holds its whole text as given; the tip label draws it plain, markup and all.
TEST_F(ToolTipTextTest, ACutLabelsWholeTextReadsAsWritten)
{
    const QString title = QStringLiteral("<b>Receita</b> de controle especial para uso contínuo & domicílio");
    auto* label = place(new ElidedLabel(title));
    label->setFixedWidth(120);
    QApplication::processEvents();
    ASSERT_EQ(label->toolTip(), title);
    expectDrawnAsWritten(requestTip(label, QPoint(5, 5)), title);
}

TEST_F(ToolTipTextTest, AnItemsTipAndACutCellsWholeTextReadAsWritten)
{
    QTableView* tipped = table(QStringLiteral("Ana"), markup);
    expectDrawnAsWritten(requestTip(tipped->viewport(), cellCentre(*tipped)), markup);

    const QString name = QStringLiteral("<b>Ana</b> Souza de Oliveira & filhos");
    QTableView* cut = table(name, QString());
    expectDrawnAsWritten(requestTip(cut->viewport(), cellCentre(*cut)), name);
}

} // namespace
