/*
 * Builds the cards of the result panel from the JSON sections the panel holds and stacks them in a
 * column. One builder lives for the length of a call: its methods read a section and the panel's
 * switches, turn them into chart inputs, and hand these with a chart factory to card(), which
 * fills the frame with a spinner or the chart and registers it with the panel. What the user has
 * switched is kept in the panel, not in the widgets: a click writes the switch and asks for a
 * redraw, and the next build reads it back. Periods are kept by section, so cards that draw from
 * the same section share one.
 */
#include "features/financial/widgets/result_panel_cards.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "features/financial/models/analytics_report_rules.h"
#include "features/financial/widgets/analytics_breakpoint_row.h"
#include "features/financial/widgets/analytics_charts.h"
#include "features/financial/widgets/financial_result_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace oravela {

namespace {

// What card() needs to know about a card. It is filled by position, so the order of the fields
// matters; the ones with an initializer can be left out at the end.
struct ResultCardSetup
{
    // Names the one card: it goes into the object name and is the key it is registered under, so
    // it must differ between cards.
    QString block;
    // Names the data and the period behind the card. Several blocks can share it: supplies_bars,
    // supplies_lines and supplies_pie all use supplies.
    QString section;
    QString title;
    std::optional<QString> subtitle {};
    QList<AnalyticsCardAction> actions {};
    // Also the height of the spinner while the section loads. Left empty, card() falls back on its
    // spinnerHeight argument.
    std::optional<int> height {};
};

// Reads an amount in cents and gives it in reais. The division is by 100.0 to keep the cents: 1990
// gives 19.9, where a whole division would give 19.
double resultReais(const QJsonObject& record, QStringView key) { return double(analyticsWhole(record, key)) / 100.0; }

// Reads an array of numbers, divided by 100 for cents or by 1 for counts. A missing key or a value
// that is no array gives an empty list.
QList<double> resultValues(const QJsonObject& record, QStringView key, double divisor)
{
    QList<double> values;
    // An item that is no number counts as 0 instead of being skipped, so the later values stay
    // under their own labels: [1250, null, 300] by 100 gives 12.5, 0, 3.
    for (const QJsonValue& value : record.value(key).toArray())
        values.append(value.toDouble() / divisor);
    return values;
}

// The labels along the time axis, in the order of the section's points; the series' values are
// matched to them by position.
QStringList resultLabels(const QJsonObject& section)
{
    QStringList labels;
    // Through a variant, so that a label sent as a number is kept: 5 becomes "5", while
    // QJsonValue::toString() would give an empty text.
    for (const QJsonObject& point : readList(section, u"points"))
        labels.append(point.value(u"label").toVariant().toString());
    return labels;
}

// Text of a field, whatever its JSON type: a number is written out, and a missing or null field
// gives an empty text.
QString resultText(const QJsonObject& record, QStringView key) { return record.value(key).toVariant().toString(); }

// A card with nothing to draw shrinks to 120, which is also the last fallback for the spinner in
// card().
int resultHeight(bool empty, int height) { return empty ? 120 : height; }

// Makes the cards for one draw of the panel. It holds the panel by reference and owns nothing: the
// widgets belong to their Qt parents.
class ResultCards
{
public:
    ResultCards(FinancialResultPanel& panel, QWidget* parent)
        : m_panel(panel)
        , m_parent(parent)
    {
    }

    // Makes the frame, fills it and registers it. The chart factory is called at once, before this
    // returns, and not at all while the section loads; it gets the parent that the chart must be
    // made under.
    AnalyticsCard* card(const ResultCardSetup& setup, const std::function<QWidget*(QWidget*)>& chart,
        std::optional<int> spinnerHeight = std::nullopt) const
    {
        // The card can call back long after this method has returned, so the panel is watched and
        // the call dropped if the panel has gone by then.
        const QPointer<FinancialResultPanel> panel(&m_panel);
        AnalyticsCardInputs inputs { setup.title, setup.subtitle, m_panel.periodOf(setup.section),
            [panel, section = setup.section](AnalyticsPeriod period) {
                // Reports the section, not the block, so a period chosen on one card applies to
                // the others of that section too.
                if (panel)
                    panel->changeSection(section, period);
            },
            setup.actions, setup.height };
        auto* result = new AnalyticsCard(inputs, m_parent);
        result->setObjectName(QStringLiteral("analyticsCard_") + setup.block);
        // The spinner takes the card's own height first, then spinnerHeight, then 120. The
        // evolution card sets no height and passes 320, so it waits at 320.
        if (m_panel.isLoading(setup.section))
            result->setChild(
                makeAnalyticsSpinnerBox(setup.height.value_or(spinnerHeight.value_or(120)), result->childParent()));
        else
            result->setChild(chart(result->childParent()));
        // Done for a loading card as well, and after the child is set, so the panel gets a card
        // that is already filled.
        m_panel.setCard(setup.block, result, result->captureBox());
        return result;
    }

    // Each segment reports its own fixed value, true for money and false for count, instead of
    // flipping the current one. The segment marked is the one given at build time.
    static QWidget* valueOrCount(bool valueMode, const std::function<void(bool)>& onChange, QWidget* parent)
    {
        auto* bar
            = new AppSegmentedBar({ { QStringLiteral("Valor"), valueMode, [onChange] { onChange(true); } },
                                      { QStringLiteral("Quantidade"), !valueMode, [onChange] { onChange(false); } } },
                AppSegmentedBarOptions { .bottomSpacing = 12 }, parent);
        bar->setObjectName(QStringLiteral("analyticsValueOrCount"));
        return bar;
    }

    // A label with a switch beside it. The row owns both and is the context of the connection,
    // which ends with it.
    static QWidget* switchRow(
        const QString& label, bool value, const std::function<void(bool)>& onChange, QWidget* parent)
    {
        auto* row = new QWidget(parent);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLabel(label, row);
        // Keeps Qt from guessing the format, which would read a label that looks like markup as
        // rich text.
        name->setTextFormat(Qt::PlainText);
        // The medium label size: 12 px, medium weight.
        QFont small = name->font();
        small.setPixelSize(12);
        small.setWeight(QFont::Medium);
        name->setFont(small);
        line->addWidget(name);
        auto* toggle = new AppSwitch(row);
        toggle->setObjectName(QStringLiteral("analyticsSwitch"));
        // The visible name is a separate label, so the switch needs the text itself for screen
        // readers.
        toggle->setAccessibleName(label);
        // Set before the connection below, so that a toggled signal from this call cannot reach
        // onChange and redraw the panel while it is being built.
        toggle->setChecked(value);
        QObject::connect(toggle, &AppSwitch::toggled, row, [onChange](bool on) { onChange(on); });
        line->addWidget(toggle);
        return row;
    }

    // Sets one of the panel's switches and draws the panel again.
    std::function<void(bool)> switchSetter(bool ResultPanelSwitches::*flag) const
    {
        FinancialResultPanel* panel = &m_panel;
        return [panel, flag](bool value) {
            // Written before the redraw, since the cards read the switches while they are being
            // built.
            panel->switches().*flag = value;
            panel->redraw();
        };
    }

    // A switch of the panel's, made in the card's controls.
    AnalyticsCardAction switchAction(const QString& label, bool ResultPanelSwitches::*flag) const
    {
        // The switch's state is read here, when the action is made, and not when the control is.
        // It stays right because a change redraws the panel, which makes the action anew.
        return [label, on = m_panel.switches().*flag, set = switchSetter(flag)](
                   QWidget* parent) { return switchRow(label, on, set, parent); };
    }

    // The value-or-count choice of one of the panel's switches, made in the card's controls.
    AnalyticsCardAction valueOrCountAction(bool ResultPanelSwitches::*flag) const
    {
        return [byValue = m_panel.switches().*flag, set = switchSetter(flag)](
                   QWidget* parent) { return valueOrCount(byValue, set, parent); };
    }

    // The controls shared by the two collaborator cards. Both use the same switch, so choosing
    // value or count on one changes the other at the redraw.
    QList<AnalyticsCardAction> collaboratorsActions() const
    {
        return { [this](QWidget* parent) { return collaboratorsDetailButton(parent); },
            valueOrCountAction(&ResultPanelSwitches::collaboratorsByValue) };
    }

    QWidget* collaboratorsDetailButton(QWidget* parent) const
    {
        QPushButton* button = makeTextButton(QStringLiteral("Ver vendas"), parent);
        button->setObjectName(QStringLiteral("analyticsSeeSales"));
        button->setIcon(themedIcon(u"list", appColors().sage700));
        button->setIconSize(QSize(18, 18));
        // Nothing to list until the section has data; the button is made again with the next draw.
        button->setEnabled(!m_panel.section(QStringLiteral("collaborators")).isEmpty());
        FinancialResultPanel* panel = &m_panel;
        // No name is passed, so the sales open without a collaborator chosen; a click on a bar
        // passes one.
        QObject::connect(button, &QPushButton::clicked, button, [panel] { panel->openCollaborators(std::nullopt); });
        return button;
    }

    // The evolution card: lines of money and of counts together, with a legend that turns them on
    // and off singly or by group.
    QWidget* seriesCard() const
    {
        const QJsonObject data = m_panel.section(QStringLiteral("series"));
        QList<AnalyticsSeries> all;
        const JsonList lines = readList(data, u"series");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QJsonObject& line = lines.at(i);
            // The unit is decided line by line, for the current and the previous values alike:
            // 12345 in a money line becomes 123.45, while a count of 7 stays 7.
            const bool money = line.value(u"unit").toString() == u"money";
            // The colour follows the position in the whole list, not among the lines shown, so
            // hiding one line does not recolour the others.
            all.append({ resultText(line, u"key"), resultText(line, u"label"),
                resultValues(line, u"values", money ? 100 : 1), resultValues(line, u"previous_values", money ? 100 : 1),
                analyticsPaletteColor(i), resultText(line, u"group"), money, false });
        }
        ResultPanelSwitches& switches = m_panel.switches();
        // An unset choice means that none was made yet, and the money lines are then picked. An
        // empty set is a choice too: with all lines unticked, they stay so at the next draw. While
        // there are no lines the choice is left unset, so the default is still taken when data
        // comes.
        if (!switches.visibleSeries && !all.isEmpty()) {
            QSet<QString> money;
            for (const AnalyticsSeries& s : all) {
                if (s.isMoney)
                    money.insert(s.key);
            }
            // Stored without a redraw, as the card being built reads it just below.
            switches.visibleSeries = money;
        }
        FinancialResultPanel* panel = &m_panel;
        const AnalyticsCardAction previous
            = switchAction(QStringLiteral("Período anterior"), &ResultPanelSwitches::previousLine);
        // A copy of the choice as it is now, for this drawing. The legend's callbacks read the
        // panel's again at the click.
        const QSet<QString> visible = switches.visibleSeries.value_or(QSet<QString>());
        const QStringList labels = resultLabels(data);
        const bool showPrevious = switches.previousLine;
        return card(
            { QStringLiteral("series"), QStringLiteral("series"), QStringLiteral("Evolução no tempo"),
                QStringLiteral("Marque e desmarque as linhas para comparar. A linha pontilhada é o período anterior."),
                { previous } },
            [=](QWidget* parent) {
                auto* box = new QWidget(parent);
                auto* column = new QVBoxLayout(box);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(8);
                AnalyticsLegendInputs legend { all, visible,
                    [panel](const QString& key) {
                        QSet<QString> keys = panel->switches().visibleSeries.value_or(QSet<QString>());
                        // remove() tells whether the key was there: a line that was shown is now
                        // hidden, and one that was not is added.
                        if (!keys.remove(key))
                            keys.insert(key);
                        panel->switches().visibleSeries = keys;
                        panel->redraw();
                    },
                    [panel, all](const QString& group, bool show) {
                        QSet<QString> keys = panel->switches().visibleSeries.value_or(QSet<QString>());
                        // Goes through all the lines, hidden ones included, so a whole group can
                        // be brought back. Keys of other groups are left as they are.
                        for (const AnalyticsSeries& s : all) {
                            if (s.group != group)
                                continue;
                            if (show)
                                keys.insert(s.key);
                            else
                                keys.remove(s.key);
                        }
                        panel->switches().visibleSeries = keys;
                        panel->redraw();
                    } };
                // The legend gets every line and the chart just the visible ones; otherwise a
                // hidden line would have no entry to bring it back.
                column->addWidget(makeAnalyticsSeriesLegend(legend, box));
                QList<AnalyticsSeries> shown;
                for (const AnalyticsSeries& s : all) {
                    if (visible.contains(s.key))
                        shown.append(s);
                }
                AnalyticsLineInputs chart { labels, shown, true, {}, showPrevious };
                QWidget* view = makeAnalyticsLineChart(chart, 380, box);
                // The card itself sets no height here, so the chart is fixed and the legend above
                // can take the room it needs.
                view->setFixedHeight(380);
                column->addWidget(view);
                return box;
            },
            320);
    }

    // Turns items into pairs of bars, the previous period first and the current one second, in the
    // order of the items. With value_cents 15000 and previous_value_cents 12000 the pair is 120
    // and 150; by count the numbers are used undivided.
    QList<AnalyticsBarItem> barItems(const JsonList& items, bool byValue) const
    {
        QList<AnalyticsBarItem> bars;
        for (const QJsonObject& item : items) {
            if (byValue)
                bars.append({ resultText(item, u"name"), resultReais(item, u"previous_value_cents"),
                    resultReais(item, u"value_cents") });
            else
                bars.append({ resultText(item, u"name"), analyticsNumber(item, u"previous_count"),
                    analyticsNumber(item, u"count") });
        }
        return bars;
    }

    // The activities of the period against the previous one, by value or by count.
    QWidget* servicesCard() const
    {
        const JsonList items = readList(m_panel.section(QStringLiteral("services")), u"items");
        const bool byValue = m_panel.switches().servicesByValue;
        const AnalyticsCardAction selector = valueOrCountAction(&ResultPanelSwitches::servicesByValue);
        // Worked out once for both the card and the chart inside it: 120 with no items, otherwise
        // 300.
        const int height = resultHeight(items.isEmpty(), 300);
        AnalyticsPairedBarsInputs bars { barItems(items, byValue), byValue, analyticsPaletteColor(0),
            QStringLiteral("Nenhuma atividade executada no período.") };
        return card(
            { QStringLiteral("services"), QStringLiteral("services"), QStringLiteral("Variação de agendamentos"),
                QStringLiteral("Cada atividade no período contra o período anterior. Coluna cheia é o período; "
                               "a clara, o anterior."),
                { selector }, height },
            [=](QWidget* parent) { return makeAnalyticsPairedBars(bars, height, parent); });
    }

    // The appointments over time, a line for each activity, with a legend that hides lines.
    QWidget* appointmentsCard() const
    {
        const QJsonObject data = m_panel.section(QStringLiteral("appointments"));
        QList<AnalyticsSeries> all;
        const JsonList lines = readList(data, u"series");
        for (qsizetype i = 0; i < lines.size(); ++i)
            all.append({ resultText(lines.at(i), u"key"), resultText(lines.at(i), u"label"),
                resultValues(lines.at(i), u"values", 1), {}, analyticsPaletteColor(i), {}, false, false });
        // Keeps what is hidden, the reverse of the evolution card, so an activity that turns up
        // with a new period is shown without being ticked.
        const QSet<QString> hidden = m_panel.switches().hiddenAppointmentSeries;
        QSet<QString> visible;
        QList<AnalyticsSeries> shown;
        for (const AnalyticsSeries& s : all) {
            if (!hidden.contains(s.key)) {
                visible.insert(s.key);
                shown.append(s);
            }
        }
        const QStringList labels = resultLabels(data);
        FinancialResultPanel* panel = &m_panel;
        const int chartHeight = resultHeight(all.isEmpty(), 260);
        return card(
            { QStringLiteral("appointments"), QStringLiteral("appointments"), QStringLiteral("Volume de agendamentos"),
                QStringLiteral("Quantidade ao longo do tempo, uma linha por atividade. O número ao lado do nome "
                               "é o total do período; clique para tirar a linha.") },
            [=](QWidget* parent) {
                auto* box = new QWidget(parent);
                auto* column = new QVBoxLayout(box);
                column->setContentsMargins(0, 0, 0, 0);
                column->setSpacing(8);
                // Two reasons for an empty chart, told apart by the full list: no series came at
                // all, or some came and all are hidden in the legend.
                AnalyticsLineInputs chart { labels, shown, true, {}, false,
                    all.isEmpty() ? QStringLiteral("Nenhum agendamento no período.")
                                  : QStringLiteral("Nenhuma atividade marcada na legenda.") };
                QWidget* view = makeAnalyticsLineChart(chart, chartHeight, box);
                view->setFixedHeight(chartHeight);
                column->addWidget(view);
                // With no series there is nothing to tick. When all are hidden the legend stays,
                // as it is the way to bring them back.
                if (!all.isEmpty()) {
                    AnalyticsLegendInputs legend { all, visible, [panel](const QString& key) {
                                                      // A reference, so the panel's own set is changed in
                                                      // place and needs no storing back.
                                                      QSet<QString>& keys = panel->switches().hiddenAppointmentSeries;
                                                      if (!keys.remove(key))
                                                          keys.insert(key);
                                                      panel->redraw();
                                                  } };
                    // The total beside the name adds up the points of the line: 2, 0 and 3 give 5.
                    // It is taken from the series itself, so a hidden line keeps its total.
                    legend.trailing = [](const AnalyticsSeries& s) -> std::optional<QString> {
                        double sum = 0;
                        for (double v : s.values)
                            sum += v;
                        return analyticsDecimalText(sum);
                    };
                    column->addWidget(makeAnalyticsSeriesLegend(legend, box));
                }
                return box;
            },
            300);
    }

    // Sales by collaborator as paired bars; a click on a bar opens the sales of that collaborator.
    QWidget* collaboratorBarsCard() const
    {
        const JsonList items = readList(m_panel.section(QStringLiteral("collaborators")), u"items");
        const bool byValue = m_panel.switches().collaboratorsByValue;
        const int height = resultHeight(items.isEmpty(), 300);
        FinancialResultPanel* panel = &m_panel;
        // Filled from the same items and in the same order as the bars, which is what lets a bar's
        // index find its name. Filtering or sorting one without the other would open the wrong
        // person.
        QStringList names;
        for (const QJsonObject& item : items)
            names.append(resultText(item, u"name"));
        AnalyticsPairedBarsInputs bars { barItems(items, byValue), byValue, analyticsPaletteColor(1),
            QStringLiteral("Nenhum orçamento aprovado nem plano vendido no período."), [panel, names](int index) {
                // An index outside the list, such as -1, opens nothing.
                if (index >= 0 && index < names.size())
                    panel->openCollaborators(names.at(index));
            } };
        return card({ QStringLiteral("collaborators_bars"), QStringLiteral("collaborators"),
                        QStringLiteral("Vendas por colaborador"),
                        QStringLiteral("Quem vendeu: orçamento aprovado e plano vendido no período. Coluna cheia é o "
                                       "período; a clara, o anterior."),
                        collaboratorsActions(), height },
            [=](QWidget* parent) { return makeAnalyticsPairedBars(bars, height, parent); });
    }

    // The same sales as lines over time, following the same value-or-count switch as the bars.
    QWidget* collaboratorLinesCard() const
    {
        const QJsonObject data = m_panel.section(QStringLiteral("collaborators"));
        const bool byValue = m_panel.switches().collaboratorsByValue;
        QList<AnalyticsSeries> lines;
        const JsonList series = readList(data, u"series");
        for (qsizetype i = 0; i < series.size(); ++i) {
            const QJsonObject& line = series.at(i);
            // The two modes read different arrays of the line: values in cents, divided by 100, or
            // count_values as they are.
            lines.append({ resultText(line, u"key"), resultText(line, u"label"),
                byValue ? resultValues(line, u"values", 100) : resultValues(line, u"count_values", 1), {},
                analyticsPaletteColor(i), {}, byValue, false });
        }
        const QStringList labels = resultLabels(data);
        const int height = resultHeight(lines.isEmpty(), 300);
        FinancialResultPanel* panel = &m_panel;
        // This callback gets no index, so a click opens the sales without a name.
        AnalyticsLineInputs chart { labels, lines, true, [panel] { panel->openCollaborators(std::nullopt); }, false,
            QStringLiteral("Nenhum orçamento aprovado nem plano vendido no período.") };
        return card({ QStringLiteral("collaborators_lines"), QStringLiteral("collaborators"),
                        QStringLiteral("Vendas por colaborador no tempo"),
                        QStringLiteral("As mesmas vendas, dia a dia. A chave de valor e quantidade vale para os dois "
                                       "gráficos."),
                        collaboratorsActions(), height },
            [=](QWidget* parent) { return makeAnalyticsLineChart(chart, height, parent); });
    }

    // The frame shared by the pies. The height given holds when there are slices; without any, the
    // card is 120 high.
    QWidget* pieCard(const QString& block, const QString& title, const std::optional<QString>& subtitle,
        const QString& section, const QList<AnalyticsSlice>& slices, int height) const
    {
        const int fixed = resultHeight(slices.isEmpty(), height);
        return card({ block, section, title, subtitle, {}, fixed },
            [=](QWidget* parent) { return makeAnalyticsPie(slices, parent); });
    }

    // A pie of revenue by activity or by category. The section's name also serves as the block, so
    // a section can have just one card made this way.
    QWidget* activityPie(const QString& section, const QString& title, const QString& subtitle) const
    {
        QList<AnalyticsSlice> slices;
        // A slice carries the count and the amount in reais, with the name between them; the order
        // is that of the struct's fields.
        for (const QJsonObject& slice : readList(m_panel.section(section), u"slices"))
            slices.append(
                { analyticsNumber(slice, u"count"), resultText(slice, u"name"), resultReais(slice, u"amount_cents") });
        return pieCard(section, title, subtitle, section, slices, 220);
    }

    // Supplies sold against the previous period. There is no switch here: the bars are in money.
    QWidget* suppliesBarsCard() const
    {
        const JsonList items = readList(m_panel.section(QStringLiteral("supplies")), u"items");
        const int height = resultHeight(items.isEmpty(), 280);
        AnalyticsPairedBarsInputs bars { barItems(items, true), true, analyticsPaletteColor(5) };
        return card({ QStringLiteral("supplies_bars"), QStringLiteral("supplies"), QStringLiteral("Venda de insumos"),
                        QStringLiteral("Coluna cheia é o período; a clara, o período anterior."), {}, height },
            [=](QWidget* parent) { return makeAnalyticsPairedBars(bars, height, parent); });
    }

    // Supplies sold over time, in the palette colour of the bars card, which all the lines share.
    QWidget* suppliesLinesCard() const
    {
        const QJsonObject data = m_panel.section(QStringLiteral("supplies"));
        QList<AnalyticsSeries> lines;
        for (const QJsonObject& line : readList(data, u"series"))
            lines.append({ resultText(line, u"key"), resultText(line, u"label"), resultValues(line, u"values", 100), {},
                analyticsPaletteColor(5), {}, true, false });
        const int height = resultHeight(lines.isEmpty(), 280);
        AnalyticsLineInputs chart { resultLabels(data), lines, true };
        return card(
            { QStringLiteral("supplies_lines"), QStringLiteral("supplies"), QStringLiteral("Venda de insumos no tempo"),
                QStringLiteral("Valor vendido em cada período."), {}, height },
            [=](QWidget* parent) { return makeAnalyticsLineChart(chart, height, parent); });
    }

    // The division of the supplies sold, from the same items as the bars card.
    QWidget* suppliesPieCard() const
    {
        QList<AnalyticsSlice> slices;
        for (const QJsonObject& item : readList(m_panel.section(QStringLiteral("supplies")), u"items"))
            slices.append(
                { analyticsNumber(item, u"count"), resultText(item, u"name"), resultReais(item, u"value_cents") });
        return pieCard(QStringLiteral("supplies_pie"), QStringLiteral("Divisão dos insumos vendidos"), std::nullopt,
            QStringLiteral("supplies"), slices, 200);
    }

    // Expenses by category over time, with the subcategories added when their switch is on.
    QWidget* expenseLinesCard() const
    {
        const QJsonObject data = m_panel.section(QStringLiteral("expenses"));
        const bool children = m_panel.switches().expenseSubcategories;
        QList<AnalyticsSeries> lines;
        const JsonList series = readList(data, u"series");
        for (qsizetype i = 0; i < series.size(); ++i) {
            const QJsonObject& line = series.at(i);
            lines.append({ resultText(line, u"key"), resultText(line, u"label"), resultValues(line, u"values", 100), {},
                analyticsPaletteColor(i), {}, true, false });
            if (!children)
                continue;
            // Subcategories follow their category and take its colour; the last field, true here,
            // sets them apart from it. Three categories with two children each give nine lines, or
            // three with the switch off. The colour counts categories alone, so the switch does
            // not change it.
            for (const QJsonObject& child : readList(line, u"children"))
                lines.append({ resultText(child, u"key"), resultText(child, u"label"),
                    resultValues(child, u"values", 100), {}, analyticsPaletteColor(i), {}, true, true });
        }
        const AnalyticsCardAction toggle
            = switchAction(QStringLiteral("Subcategorias"), &ResultPanelSwitches::expenseSubcategories);
        const int height = resultHeight(lines.isEmpty(), 340);
        AnalyticsLineInputs chart { resultLabels(data), lines, true };
        return card(
            { QStringLiteral("expenses_lines"), QStringLiteral("expenses"), QStringLiteral("Despesas por categoria"),
                QStringLiteral("Ligue as subcategorias para ver a quebra em linha pontilhada."), { toggle }, height },
            [=](QWidget* parent) { return makeAnalyticsLineChart(chart, height, parent); });
    }

    // Expenses by classification. The items are read for their amount alone, so the count of the
    // slices is 0.
    QWidget* expensePieCard() const
    {
        QList<AnalyticsSlice> slices;
        for (const QJsonObject& item : readList(m_panel.section(QStringLiteral("expenses")), u"classification"))
            slices.append({ 0, resultText(item, u"label"), resultReais(item, u"value_cents") });
        return pieCard(QStringLiteral("expenses_pie"), QStringLiteral("Fixa, variável e investimento"), std::nullopt,
            QStringLiteral("expenses"), slices, 200);
    }

    // Revenue and expense side by side for each month. The expense comes first in the struct, then
    // the label, then the revenue; swapping the two amounts would still compile.
    QWidget* expenseMonthlyCard() const
    {
        QList<AnalyticsMonth> months;
        for (const QJsonObject& month : readList(m_panel.section(QStringLiteral("expenses")), u"monthly"))
            months.append({ resultReais(month, u"expenses_cents"), resultText(month, u"label"),
                resultReais(month, u"revenue_cents") });
        const int height = resultHeight(months.isEmpty(), 240);
        return card({ QStringLiteral("expenses_monthly"), QStringLiteral("expenses"),
                        QStringLiteral("Receita e despesa mês a mês"), std::nullopt, {}, height },
            [=](QWidget* parent) { return makeAnalyticsRevenueExpenseBars(months, height, parent); });
    }

    // The two cards are made in their row: moved there once styled, they would be styled all over again.
    QWidget* pair(const std::function<QWidget*()>& left, const std::function<QWidget*()>& right) const
    {
        auto* row = new AnalyticsBreakpointRow(900, 16, m_parent);
        // The cards read m_parent when they make their frame. The old parent comes back when this
        // method returns, so the cards after the pair are not made inside the row.
        const QScopedValueRollback<QWidget*> inRow(m_parent, row);
        // Called on its own line because C++ leaves the order of a call's arguments open: the left
        // card is thus made and registered before the right one.
        QWidget* first = left();
        row->setParts(first, right());
        return row;
    }

private:
    FinancialResultPanel& m_panel;
    // Where the next card is made. Mutable because pair() swaps it for a while, though the
    // building methods are const.
    mutable QWidget* m_parent;
};

} // namespace

// Adds the cards from top to bottom in the order of the calls. The parent should be the widget
// that the column lays out, since a layout moves what it is given to its own widget.
void addResultPanelCards(FinancialResultPanel& panel, QVBoxLayout* column, QWidget* parent)
{
    const ResultCards cards(panel, parent);
    column->addWidget(cards.seriesCard());
    // The pair runs both functions before it returns, so capturing the local builder by reference
    // is enough.
    column->addWidget(cards.pair([&] { return cards.servicesCard(); }, [&] { return cards.appointmentsCard(); }));
    column->addWidget(
        cards.pair([&] { return cards.collaboratorBarsCard(); }, [&] { return cards.collaboratorLinesCard(); }));
    column->addWidget(cards.pair(
        [&] {
            return cards.activityPie(QStringLiteral("activity_categories"),
                QStringLiteral("Faturamento por categoria de atividade"),
                QStringLiteral("A parcela do plano é dividida entre as atividades pelo valor vendido dentro dele, "
                               "com o desconto já aplicado."));
        },
        [&] {
            return cards.activityPie(QStringLiteral("activities"), QStringLiteral("Faturamento por atividade"),
                QStringLiteral("A mesma divisão, atividade por atividade."));
        }));
    column->addWidget(cards.pair([&] { return cards.suppliesBarsCard(); }, [&] { return cards.suppliesLinesCard(); }));
    column->addWidget(cards.suppliesPieCard());
    // Made straight under the parent and not through card(): it has no section or period and is
    // not registered with the panel.
    auto* heading = new QLabel(QStringLiteral("Despesas"), parent);
    heading->setProperty("textRole", QStringLiteral("title"));
    heading->setStyleSheet(QStringLiteral("font-weight: 700;"));
    column->addWidget(heading);
    column->addWidget(cards.expenseLinesCard());
    column->addWidget(cards.pair([&] { return cards.expensePieCard(); }, [&] { return cards.expenseMonthlyCard(); }));
}

} // namespace oravela
