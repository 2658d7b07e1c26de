// What the kit draws, read back from its pictures and geometry: figures, rules and faded edges that follow
// a switch to the dark theme, a select's error border, the segmented highlight under its segment, column
// titles that are only shortened when they must be, the height, padding and borders of inputs.

#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/sortable_header_label.h"
#include "core/widgets/data/table_header_cover.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/horizontal_edge_fade.h"
#include "core/widgets/select/app_select_field.h"

#include "kit_test.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace oravela;
using oravela::tests::grabToPng;
using oravela::tests::KitTest;
using oravela::tests::waitUntil;

namespace {

// How far apart two colours are to the eye, from 0 (same) to about 1.
double contrast(const QColor& a, const QColor& b) { return std::abs(a.lightnessF() - b.lightnessF()); }

QImage pictureOf(QWidget* widget) { return widget->grab().toImage(); }

class KitLooksTest : public KitTest
{
protected:
    void goDark()
    {
        readProvider(themeModeProvider).set(ThemeMode::dark);
        ASSERT_TRUE(readProvider(appThemeProvider).isDark());
    }
};

} // namespace

// A theme switch (or a new value) builds a card's texts again; the next picture must have them, before the
// event loop has turned.
TEST_F(KitLooksTest, KpiCardsPaintTheirFiguresInTheDarkTheme)
{
    auto* card
        = place(new KpiCard(QStringLiteral("Receita do mês"), QStringLiteral("R$ 48.350,00"), AppIconKind::arrowUp));
    auto* compact = place(new KpiCard(QStringLiteral("Em estoque"), QStringLiteral("1.204"), AppIconKind::check));
    compact->setCompact(true);
    compact->setSubtitle(QStringLiteral("Itens ativos em todas as unidades da clínica"));
    QTest::qWait(50);
    goDark();
    const QColor surface = appColors().surface;
    for (KpiCard* shown : { card, compact }) {
        SCOPED_TRACE(shown->label().toStdString());
        shown->setValue(QStringLiteral("R$ 50.000,00"));
        EXPECT_TRUE(shown->isVisibleTo(&m_window));
        // Only the pending layouts are done: the picture must not wait for anything else.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QImage picture = pictureOf(shown);
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                inked += contrast(picture.pixelColor(x, y), surface) > 0.5 ? 1 : 0;
        }
        EXPECT_GT(inked, 40);
    }
    grabToPng(m_page, QStringLiteral("kit_kpi_cards_dark"));
}

// Rules and the faded edges of a scrolling chip row are drawn in the theme's colours of the moment.
TEST_F(KitLooksTest, RulesAndEdgeFadesTakeTheColoursOfANewTheme)
{
    auto* bar = place(new FilterBar(QStringLiteral("Buscar plano")));
    bar->setAlwaysExpanded(true);
    QList<AppTabChipItem> chips;
    for (const char* label : { "Leads", "Funis", "Etiquetas", "Conversões", "Interações", "Exportações", "Arquivo" })
        chips.append({ QString::fromUtf8(label), chips.isEmpty() });
    auto* row = new QWidget;
    (new QHBoxLayout(row))->addWidget(new AppTabChipBar(chips));
    row->setFixedWidth(360);
    place(row);
    QTest::qWait(50);
    goDark();
    QTest::qWait(50);
    const QList<DividerLine*> rules = bar->findChildren<DividerLine*>();
    ASSERT_FALSE(rules.isEmpty());
    for (DividerLine* rule : rules) {
        if (!rule->isVisibleTo(&m_window) || rule->width() < 40)
            continue;
        const QImage picture = pictureOf(rule);
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, 0), appColors().borderSoft);
    }
    QList<HorizontalEdgeFade*> shownFades;
    for (HorizontalEdgeFade* edge : row->findChildren<HorizontalEdgeFade*>()) {
        if (edge->isVisibleTo(&m_window) && edge->width() > 0)
            shownFades.append(edge);
    }
    ASSERT_FALSE(shownFades.isEmpty());
    for (HorizontalEdgeFade* edge : shownFades) {
        const QImage picture = pictureOf(edge);
        const int outer = edge->x() > 0 ? picture.width() - 1 : 0;
        EXPECT_LT(contrast(picture.pixelColor(outer, picture.height() / 2), appColors().surface), 0.05);
    }
    grabToPng(m_page, QStringLiteral("kit_rules_dark"));
}

// The style sheet gives the cover the page's ground and the header's bottom rule, in both themes.
TEST_F(KitLooksTest, TableHeaderCoverHasTheGroundAndRuleOfTheTheme)
{
    auto* host = place(new QWidget);
    auto* table = new QTableView(host);
    auto* model = new QStandardItemModel(3, 3, table);
    model->setHorizontalHeaderLabels({ QStringLiteral("Nome"), QStringLiteral("Telefone"), QStringLiteral("Status") });
    table->setModel(model);
    (new QVBoxLayout(host))->addWidget(table);
    host->setMinimumHeight(200);
    QWidget* cover = makeTableHeaderCover(table->horizontalHeader(), host);
    cover->show();
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark)
            goDark();
        ASSERT_TRUE(waitUntil([&] { return cover->height() > 4 && cover->isVisible(); }));
        const QImage picture = pictureOf(cover);
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), appColors().background);
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() - 1), appColors().border);
    }
}

TEST_F(KitLooksTest, SelectInErrorShowsTheWholeErrorBorder)
{
    auto* room = place(new AppSelectField(QStringLiteral("Sala")));
    room->setPlaceholder(QStringLiteral("Selecione"));
    room->setOptions(
        { labeledValueOption(QStringLiteral("Sala 1"), 1), labeledValueOption(QStringLiteral("Sala 2"), 2) });
    room->setManage(AppSelectManage { [] {}, true, QStringLiteral("Gerenciar salas") });
    room->setValidator([](const QVariant& value) {
        return value.isNull() ? std::optional(QStringLiteral("Escolha uma sala")) : std::nullopt;
    });
    EXPECT_FALSE(room->validate());
    QTest::qWait(50);
    auto* box = room->findChild<AppFieldBox*>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisibleTo(&m_window));
    const QImage picture = pictureOf(box);
    const int middle = picture.height() / 2;
    const QColor danger = appColors().danger;
    for (const int x : { 0, picture.width() - 1 }) {
        SCOPED_TRACE(x);
        EXPECT_LT(contrast(picture.pixelColor(x, middle), danger), 0.1);
    }
    grabToPng(room, QStringLiteral("kit_select_error"));
}

// The closed drop-down shows the searchable face's arrow, in the same place, enabled or not: without it a select
// of a few options reads as a text box.
TEST_F(KitLooksTest, BothFacesOfASelectShowTheSameArrow)
{
    const auto field = [this](int options) {
        auto* made = place(new AppSelectField(QStringLiteral("Tipo")));
        QList<AppSelectOption> list;
        for (int i = 1; i <= options; ++i)
            list.append(labeledValueOption(QStringLiteral("Opção %1").arg(i), i));
        made->setOptions(list);
        made->setFixedWidth(240);
        return made;
    };
    AppSelectField* few = field(3);
    AppSelectField* many = field(12);
    ASSERT_FALSE(few->isSearchable());
    ASSERT_TRUE(many->isSearchable());
    QTest::qWait(50);
    auto* box = many->findChild<AppFieldBox*>();
    ASSERT_NE(box, nullptr);
    QComboBox* dropDown = few->dropDown();
    ASSERT_EQ(dropDown->size(), box->size());
    for (const bool enabled : { true, false }) {
        SCOPED_TRACE(enabled);
        few->setEnabled(enabled);
        many->setEnabled(enabled);
        // The arrow's square, less a pixel each side for the faces' own borders.
        const QRect arrow(box->width() - 28, box->height() / 2 - 11, 22, 22);
        const QImage closed = pictureOf(dropDown).copy(arrow);
        const QImage searchable = pictureOf(box).copy(arrow);
        int inked = 0;
        int different = 0;
        for (int y = 0; y < arrow.height(); ++y) {
            for (int x = 0; x < arrow.width(); ++x) {
                inked += contrast(searchable.pixelColor(x, y), searchable.pixelColor(0, 0)) > 0.15;
                different += contrast(closed.pixelColor(x, y), searchable.pixelColor(x, y)) > 0.1;
            }
        }
        EXPECT_GT(inked, 10) << "the searchable face has its arrow there";
        EXPECT_LE(different, 2);
    }
    few->setEnabled(true);
    grabToPng(few, QStringLiteral("kit_select_closed_arrow"));
}

// The page of the gallery: a scrolling column whose layout settles after the bar has measured itself.
TEST_F(KitLooksTest, SegmentedHighlightStaysUnderTheSelectedSegmentWhenTheLayoutSettlesLate)
{
    auto* scroll = place(new QScrollArea);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    QList<AppSegmentedBar*> bars;
    for (const bool dark : { false, true }) {
        AppSegmentedBarOptions options;
        options.dark = dark;
        bars.append(
            new AppSegmentedBar({ { QStringLiteral("Dia"), false, [] {} }, { QStringLiteral("Semana"), true, [] {} },
                                    { QStringLiteral("Mês"), false, [] {} } },
                options));
        column->addWidget(bars.last());
    }
    scroll->setWidget(content);
    QTest::qWait(50);
    // A font that arrives later (the theme's) widens every segment without resizing the bars.
    QFont wider = content->font();
    wider.setPixelSize(wider.pixelSize() > 0 ? wider.pixelSize() + 4 : 18);
    content->setFont(wider);
    for (AppSegmentedBar* bar : bars) {
        const QWidget* selected = bar->segments().at(1);
        EXPECT_TRUE(waitUntil([&] { return bar->highlightRect() == selected->geometry(); }))
            << bar->highlightRect().x() << " vs " << selected->geometry().x();
    }
    grabToPng(scroll, QStringLiteral("kit_segmented_settled"));
}

TEST_F(KitLooksTest, ColumnTitlesWithRoomAreNotShortened)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setAlignment(Qt::AlignLeft);
    QList<SortableHeaderLabel*> titles;
    const std::tuple<const char*, bool, bool> columns[] = { { "Nome", true, true }, { "Data", true, false },
        { "Valor", false, true }, { "Vencimento", true, true }, { "Profissional responsável", false, true } };
    for (const auto& [title, active, ascending] : columns) {
        auto* label = new SortableHeaderLabel(QString::fromUtf8(title));
        label->setSort(active, ascending);
        line->addWidget(label);
        titles.append(label);
    }
    place(row);
    QTest::qWait(50);
    for (SortableHeaderLabel* title : titles) {
        SCOPED_TRACE(title->text().toStdString());
        EXPECT_GE(title->width(), title->sizeHint().width());
        EXPECT_EQ(title->shownText(), title->text());
    }
    // Without the room, the title is shortened rather than cut.
    titles.first()->setFixedWidth(titles.first()->sizeHint().width() - 12);
    QTest::qWait(20);
    EXPECT_TRUE(titles.first()->shownText().endsWith(QChar(0x2026)));
    grabToPng(row, QStringLiteral("kit_sortable_titles"));
}

namespace {

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QColor blend(const QColor& over, const QColor& under, double opacity)
{
    const auto mix = [opacity](int a, int b) { return int(std::lround(a * opacity + b * (1 - opacity))); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

// The first column, from the left border inwards, that holds ink; the rounded corners are left out.
int firstInkColumn(const QImage& picture, const QColor& fill)
{
    for (int x = 3; x < picture.width(); ++x) {
        for (int y = 9; y < picture.height() - 9; ++y) {
            if (contrast(picture.pixelColor(x, y), fill) > 0.4)
                return x;
        }
    }
    return -1;
}

} // namespace

// The theme's inputs: 48 px high, their text 16 px in from the outer edge, whatever the kind of input.
TEST_F(KitLooksTest, InputsAreAsTallAndAsPaddedAsTheTheme)
{
    auto* column = place(new QWidget);
    auto* layout = new QVBoxLayout(column);
    auto* edit = new QLineEdit(QStringLiteral("Estética"), column);
    auto* combo = new QComboBox(column);
    combo->addItem(QStringLiteral("Estética"));
    // With its manage entry the select opens a searchable menu from a field box.
    auto* select = new AppSelectField(QStringLiteral("Sala"), column);
    select->setOptions({ labeledValueOption(QStringLiteral("Estética"), 1) });
    select->setManage(AppSelectManage { [] {}, true, QStringLiteral("Gerenciar salas") });
    select->setValue(1);
    auto* notes = new QPlainTextEdit(QStringLiteral("Estética"), column);
    notes->setFixedHeight(96);
    for (QWidget* input : std::initializer_list<QWidget*> { edit, combo, select, notes })
        layout->addWidget(input);
    layout->addStretch(1);
    QTest::qWait(50);
    auto* box = select->findChild<AppFieldBox*>();
    ASSERT_TRUE(box && box->isVisibleTo(&m_window));
    const QList<std::pair<const char*, QWidget*>> inputs
        = { { "line edit", edit }, { "combo box", combo }, { "select", box }, { "text area", notes } };
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        if (input != notes) {
            EXPECT_EQ(input->height(), 48);
        }
        const int ink = firstInkColumn(pictureOf(input), appColors().surface);
        EXPECT_GE(ink, 16);
        EXPECT_LE(ink, 18);
    }
    grabToPng(column, QStringLiteral("kit_inputs"));
}

// A line edit's border: 1.5 px in the border colour, 2 px in the focus colour or the danger colour, faded
// to 55 % when disabled. Pixel 0 lies wholly under the border; pixel 1 only under a 2 px one.
TEST_F(KitLooksTest, LineEditBordersFollowTheState)
{
    auto* edit = place(new QLineEdit(QStringLiteral("Ana")));
    place(new QLineEdit);
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    const QColor focus = QColor::fromRgba(0xFFB8884D);
    const struct
    {
        const char* name;
        bool focused;
        bool error;
        bool enabled;
        QColor color;
        bool wide;
    } cases[] = {
        { "normal", false, false, true, appColors().border, false },
        { "focused", true, false, true, focus, true },
        { "error", false, true, true, appColors().danger, false },
        { "focused error", true, true, true, appColors().danger, true },
        { "disabled", false, false, false, appColors().border, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setErrorState(edit, c.error);
        edit->setEnabled(c.enabled);
        if (c.focused)
            edit->setFocus();
        else
            edit->clearFocus();
        QTest::qWait(20);
        const QImage picture = pictureOf(edit);
        const int middle = picture.height() / 2;
        const QColor expected = c.enabled ? c.color : blend(c.color, picture.pixelColor(0, 0), 0.55);
        EXPECT_LE(distance(picture.pixelColor(0, middle), expected), 8)
            << picture.pixelColor(0, middle).name().toStdString() << " vs " << expected.name().toStdString();
        const int inner = distance(picture.pixelColor(1, middle), expected);
        if (c.wide)
            EXPECT_LE(inner, 8);
        else
            EXPECT_GT(inner, 8);
    }
}

// A check box is drawn in every state and theme: its indicator stands out from the surface (an empty box
// too), and a ticked one differs from an empty one.
// A radio button shows its ring in every theme, an unchosen one too, and a chosen one differs from it.
TEST_F(KitLooksTest, RadioButtonsShowTheirRingInEveryTheme)
{
    const auto ringContrast = [](QRadioButton* button) {
        const QImage picture = pictureOf(button);
        double most = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < std::min(picture.width(), 22); ++x)
                most = std::max(most, contrast(picture.pixelColor(x, y), appColors().surface));
        }
        return most;
    };
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark)
            goDark();
        auto* pair = place(new QWidget);
        auto* row = new QHBoxLayout(pair);
        auto* unchosen = new QRadioButton(QStringLiteral("Nunca"), pair);
        auto* chosen = new QRadioButton(QStringLiteral("Sempre"), pair);
        chosen->setAutoExclusive(false);
        unchosen->setAutoExclusive(false);
        row->addWidget(unchosen);
        row->addWidget(chosen);
        pair->adjustSize();
        chosen->setChecked(true);
        for (QRadioButton* button : { unchosen, chosen }) {
            button->setAutoFillBackground(true);
            QPalette surface = button->palette();
            surface.setColor(QPalette::Window, appColors().surface);
            button->setPalette(surface);
        }
        EXPECT_GT(ringContrast(unchosen), 0.25);
        EXPECT_GT(ringContrast(chosen), 0.25);
        EXPECT_NE(pictureOf(unchosen).copy(0, 0, 20, pictureOf(unchosen).height()),
            pictureOf(chosen).copy(0, 0, 20, pictureOf(chosen).height()));
        grabToPng(pair, dark ? "radio_buttons_dark" : "radio_buttons_light");
    }
}

TEST_F(KitLooksTest, CheckBoxesAreDrawnInEveryStateAndTheme)
{
    const auto indicatorContrast = [](QCheckBox* box) {
        const QImage picture = pictureOf(box);
        const QColor surface = appColors().surface;
        double most = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < std::min(picture.width(), 22); ++x)
                most = std::max(most, contrast(picture.pixelColor(x, y), surface));
        }
        return most;
    };
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark)
            goDark();
        auto* pair = place(new QWidget);
        auto* row = new QHBoxLayout(pair);
        auto* empty = new QCheckBox(QStringLiteral("Lembrar"), pair);
        auto* ticked = new QCheckBox(QStringLiteral("Lembrar"), pair);
        row->addWidget(empty);
        row->addWidget(ticked);
        pair->adjustSize();
        ticked->setChecked(true);
        empty->setAutoFillBackground(true);
        ticked->setAutoFillBackground(true);
        QPalette surface = empty->palette();
        surface.setColor(QPalette::Window, appColors().surface);
        empty->setPalette(surface);
        ticked->setPalette(surface);
        EXPECT_GT(indicatorContrast(empty), 0.25);
        EXPECT_GT(indicatorContrast(ticked), 0.25);
        EXPECT_NE(pictureOf(empty), pictureOf(ticked));
        grabToPng(pair, dark ? "checkboxes_dark" : "checkboxes_light");
    }
}

// A tonal button sits on the accent's container with no border in either theme, and its disabled face is another
// one; the filled and outlined buttons beside it keep their own looks.
TEST_F(KitLooksTest, TonalButtonsSitOnTheAccentsContainerWithoutABorder)
{
    const auto middleLeft = [](QWidget* button) {
        const QImage picture = pictureOf(button);
        return picture.pixelColor(0, picture.height() / 2);
    };
    for (const bool dark : { false, true }) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark)
            goDark();
        auto* row = place(new QWidget);
        auto* line = new QHBoxLayout(row);
        QPushButton* filled = makeFilledButton(QStringLiteral("Salvar"), row);
        QPushButton* tonal = makeTonalButton(QStringLiteral("Juntar"), row);
        QPushButton* outlined = makeOutlinedButton(QStringLiteral("Cancelar"), row);
        QPushButton* tonalOff = makeTonalButton(QStringLiteral("Juntar"), row);
        tonalOff->setEnabled(false);
        for (QPushButton* button : { filled, tonal, outlined, tonalOff })
            line->addWidget(button);
        row->adjustSize();
        ASSERT_TRUE(waitUntil([&] { return tonal->isVisible() && tonal->width() > 40; }));
        // Their looks at rest: none of them holds the keyboard, which rings a button.
        row->setFocus(Qt::OtherFocusReason);
        QTest::qWait(20);
        EXPECT_EQ(tonal->property("variant").toString(), u"tonal");
        EXPECT_FALSE(isTextButton(tonal));
        const AccentPalette& accent = currentAccent();
        EXPECT_EQ(middleLeft(tonal), accent.secondaryContainer);
        EXPECT_EQ(tonal->palette().color(QPalette::ButtonText), accent.onSecondaryContainer);
        EXPECT_EQ(middleLeft(filled), accent.secondary);
        EXPECT_EQ(middleLeft(outlined), appColors().border);
        EXPECT_NE(middleLeft(tonalOff), accent.secondaryContainer);
        grabToPng(row, dark ? "kit_button_kinds_dark" : "kit_button_kinds_light");
    }
}

// The button variants draw no border: a button holding the keyboard shows a 2 px ring in the focus colour
// at its edge, and keeps its size.
TEST_F(KitLooksTest, ButtonVariantsShowTheKeyboardFocusAtTheSameSize)
{
    auto* row = place(new QWidget);
    auto* layout = new QHBoxLayout(row);
    auto* menuItem = new QPushButton(QStringLiteral("Duplicar"), row);
    menuItem->setProperty("variant", QStringLiteral("menuItem"));
    const QList<std::pair<const char*, QPushButton*>> buttons
        = { { "filled", makeFilledButton("Salvar", row) }, { "tonal", makeTonalButton("Aplicar", row) },
              { "text", makeTextButton("Cancelar", row) }, { "menu item", menuItem } };
    auto* field = new QLineEdit(row);
    layout->addWidget(field);
    for (const auto& [name, button] : buttons)
        layout->addWidget(button);
    layout->addStretch(1);
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    QTest::qWait(20);
    const QColor focus = QColor::fromRgba(0xFFB8884D);
    for (const auto& [name, button] : buttons) {
        SCOPED_TRACE(name);
        field->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        const QSize size = button->size();
        const QSize hint = button->sizeHint();
        const QImage before = pictureOf(button);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        QTest::qWait(20);
        const QImage picture = pictureOf(button);
        const int middle = picture.height() / 2;
        // The filled button is of the focus colour itself: its ring is in the ink's.
        const QColor ring = button->property("variant").toString() == u"filled" ? appColors().ink : focus;
        EXPECT_LE(distance(picture.pixelColor(0, middle), ring), 8)
            << picture.pixelColor(0, middle).name().toStdString();
        EXPECT_LE(distance(picture.pixelColor(1, middle), ring), 8);
        EXPECT_GT(distance(before.pixelColor(1, middle), ring), 8) << "no ring without the focus";
        EXPECT_EQ(button->size(), size);
        EXPECT_EQ(button->sizeHint(), hint);
    }
    grabToPng(row, QStringLiteral("kit_button_focus"));
}
