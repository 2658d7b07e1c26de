// A flow layout asked again after one of its items or settings changed answers as a layout made afresh in that
// state does: the heights and hint it keeps between passes never outlive a change.

#include "core/widgets/foundation/flow_layout.h"

#include "kit_test.h"

#include <QPushButton>

#include <functional>
#include <memory>

using namespace oravela;
using namespace oravela::tests;

namespace {

using FlowLayoutTest = KitTest;

struct FlowRow
{
    std::unique_ptr<QWidget> holder = std::make_unique<QWidget>();
    FlowLayout* layout = new FlowLayout(holder.get(), 8, 6);
    QList<QPushButton*> buttons;

    explicit FlowRow(const QStringList& texts)
    {
        for (const QString& text : texts)
            add(text);
    }

    QPushButton* add(const QString& text)
    {
        auto* button = new QPushButton(text, holder.get());
        buttons.append(button);
        layout->addWidget(button);
        // Added to a row in sight, it shows as one made before the row was shown.
        if (holder->isVisible())
            button->show();
        return button;
    }

    // A row made afresh with the items this one lays out now, hidden where they are hidden here.
    std::unique_ptr<FlowRow> copied() const
    {
        auto copy = std::make_unique<FlowRow>(QStringList());
        copy->holder->show();
        for (int index = 0; index < layout->count(); ++index) {
            const auto* button = static_cast<const QPushButton*>(layout->itemAt(index)->widget());
            if (button->isHidden())
                copy->add(button->text())->hide();
            else
                copy->add(button->text());
        }
        copy->layout->setSpacings(layout->horizontalSpacing(), layout->verticalSpacing());
        copy->layout->setContentsMargins(layout->contentsMargins());
        return copy;
    }
};

struct FlowChange
{
    const char* name;
    std::function<void(FlowRow&)> change;
};

} // namespace

TEST_F(FlowLayoutTest, AnswersAsAFreshLayoutAfterEachChange)
{
    const QStringList texts { QStringLiteral("Todos"), QStringLiteral("Em aberto"), QStringLiteral("Vencidos") };
    const FlowChange changes[] = {
        { "a longer text",
            [](FlowRow& row) { row.buttons[1]->setText(QStringLiteral("Em aberto há mais de um mês")); } },
        { "an item hidden", [](FlowRow& row) { row.buttons[2]->hide(); } },
        { "an item added", [](FlowRow& row) { row.add(QStringLiteral("Pagos")); } },
        { "an item taken", [](FlowRow& row) { delete row.layout->takeAt(0); } },
        { "other spacings", [](FlowRow& row) { row.layout->setSpacings(40, 20); } },
        { "margins", [](FlowRow& row) { row.layout->setContentsMargins(30, 10, 30, 10); } },
    };
    for (const FlowChange& change : changes) {
        SCOPED_TRACE(change.name);
        FlowRow row(texts);
        row.holder->show();
        const int oneLine = row.layout->sizeHint().width();
        ASSERT_GT(row.layout->heightForWidth(oneLine / 2), row.layout->heightForWidth(oneLine));
        // Asked at a width that holds the row on one line, and at one that wraps it, before the change.
        const QList<int> widths { oneLine, oneLine / 2, 60 };
        for (const int width : widths)
            row.layout->heightForWidth(width);
        change.change(row);

        const std::unique_ptr<FlowRow> fresh = row.copied();
        EXPECT_EQ(row.layout->sizeHint(), fresh->layout->sizeHint());
        for (const int width : widths)
            EXPECT_EQ(row.layout->heightForWidth(width), fresh->layout->heightForWidth(width)) << width;
    }
}

TEST_F(FlowLayoutTest, AJustifiedLinePushesItsEndsApartAndWrapsWhenNarrow)
{
    QWidget holder;
    auto* layout = new FlowLayout(&holder, 12, 8, Qt::AlignJustify);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QPushButton(QStringLiteral("Locais para bater ponto"), &holder);
    auto* action = new QPushButton(QStringLiteral("Novo local"), &holder);
    layout->addWidget(title);
    layout->addWidget(action);
    holder.show();
    const QRect wide(0, 0, layout->sizeHint().width() + 200, 40);
    layout->setGeometry(wide);
    EXPECT_EQ(title->geometry().left(), 0);
    EXPECT_EQ(action->geometry().right(), wide.right()) << "the last item at the line's end";
    EXPECT_EQ(title->geometry().top(), action->geometry().top());

    const int narrow = title->sizeHint().width() + 4;
    layout->setGeometry(QRect(0, 0, narrow, layout->heightForWidth(narrow)));
    EXPECT_EQ(action->geometry().left(), 0) << "alone on its line, at its start";
    EXPECT_EQ(action->geometry().top(), title->geometry().bottom() + 1 + 8);
}

// A line of a short and a tall item: centred by default, the short one on the line's lower edge with AlignBottom.
TEST_F(FlowLayoutTest, AlignBottomStandsItemsOnTheLinesLowerEdge)
{
    for (const bool bottom : { false, true }) {
        SCOPED_TRACE(bottom);
        QWidget holder;
        auto* layout = new FlowLayout(&holder, 8, 6, Qt::AlignLeft | (bottom ? Qt::AlignBottom : Qt::Alignment()));
        layout->setContentsMargins(0, 0, 0, 0);
        auto* tall = new QWidget(&holder);
        tall->setFixedSize(80, 60);
        auto* low = new QWidget(&holder);
        low->setFixedSize(80, 20);
        layout->addWidget(tall);
        layout->addWidget(low);
        holder.show();
        layout->setGeometry(QRect(0, 0, 400, 60));
        EXPECT_EQ(tall->geometry().top(), 0);
        EXPECT_EQ(low->geometry().top(), bottom ? 40 : 20);
    }
}
