/*
 * Edits the stock's quantity and expiry warnings and saves them together. The constructor starts
 * the load; its result is copied from m_state into m_rules, which takes every edit until save()
 * sends it whole. Typing a number or message or picking a colour changes m_rules in place, while
 * changing the mode or adding or removing a warning also rebuilds all rows. Row handlers find
 * their warning by list index, so any change to the length or order of a list must be followed by
 * rebuild().
 */
#include "features/stock/widgets/stock_alerts_tab.h"

#include "core/api/error_texts.h"
#include "core/api/stock_register/stock_register_api.h"
#include "core/async/load_into.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/stock/stock_status_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The first text of each pair is what a warning stores under "color" and what the badge receives;
// the second is only shown.
QList<AppSelectOption> colorOptions()
{
    return labeledValueOptions({ { QStringLiteral("yellow"), QStringLiteral("Amarelo") },
        { QStringLiteral("orange"), QStringLiteral("Laranja") }, { QStringLiteral("red"), QStringLiteral("Vermelho") },
        { QStringLiteral("blue"), QStringLiteral("Azul") }, { QStringLiteral("green"), QStringLiteral("Verde") } });
}

// These values are also compared by name: "disabled" in quantitySection() and "percentage" in
// thresholdRow(). Renaming one here means changing it there.
QList<AppSelectOption> modeOptions()
{
    return labeledValueOptions({ { QStringLiteral("absolute"), QStringLiteral("Faltam X unidades para o mínimo") },
        { QStringLiteral("percentage"), QStringLiteral("X% acima do mínimo") },
        { QStringLiteral("disabled"), QStringLiteral("Desativado") } });
}

// Created without a parent: the layout it is added to gives it one. The optional trailing widget
// sits to the right of the texts, which take up the spare width.
QWidget* sectionHeader(const QString& title, const QString& subtitle, QWidget* trailing = nullptr)
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setProperty("textRole", QStringLiteral("emphasis"));
    auto* subtitleLabel = new QLabel(subtitle);
    subtitleLabel->setTextFormat(Qt::PlainText);
    subtitleLabel->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    if (trailing)
        row->addWidget(trailing);
    return header;
}

// Uses nothing of the tab, so the request does not depend on the widget still existing.
QCoro::Task<StockAlertRules> fetchAlertRules()
{
    QCoro::Task<QJsonObject> read = readProvider(stockRegisterApiProvider).getStockAlertRules();
    const QJsonObject answer = co_await std::move(read);
    co_return StockAlertRules::fromRecord(answer.value(u"rule"));
}

// An empty message shows "Prévia", so a new warning's badge is not blank and its colour can still
// be judged.
QWidget* preview(const QString& label, const QString& color)
{
    return new StockStatusBadge(label.isEmpty() ? QStringLiteral("Prévia") : label, color);
}

} // namespace

StockAlertsTab::StockAlertsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("stockAlertsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_body = new QStackedWidget(this);
    // The order of the addWidget() calls matters, because rebuild() picks pages by number: 0 is
    // the spinner, 1 the error and 2 the scrolled sections.
    m_body->addWidget(new BusySpinner(28, appColors().sage500));
    m_error = new ErrorState(QStringLiteral("Não foi possível carregar os avisos. Tente novamente."));
    connect(m_error, &ErrorState::retryRequested, this, &StockAlertsTab::load);
    m_body->addWidget(m_error);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_sections = new QVBoxLayout(m_content);
    m_sections->setContentsMargins(0, 0, 0, 0);
    m_sections->setSpacing(16);
    scroll->setWidget(m_content);
    m_body->addWidget(scroll);
    column->addWidget(m_body, 1);
    m_save = makeFilledButton(QStringLiteral("Salvar avisos"));
    m_save->setObjectName(QStringLiteral("stockAlertsSave"));
    m_save->setIcon(themedIcon(u"save", currentAccent().onSecondary));
    m_saveBusy = new BusyButtonIcon(m_save, currentAccent().onSecondary);
    connect(m_save, &QPushButton::clicked, this, &StockAlertsTab::save);
    column->addWidget(m_save, 0, Qt::AlignRight);
    // Comes last because load() calls rebuild(), which uses the stack and the save button created
    // above.
    load();
}

// Also serves the error page's retry. On failure m_rules is left untouched and rebuild() picks the
// page from m_state.
void StockAlertsTab::load()
{
    loadInto(this, m_state, fetchAlertRules(), [this](std::exception_ptr error) {
        // The rules are copied, so later edits change m_rules and leave the loaded value in
        // m_state as it came.
        if (!error)
            m_rules = *m_state.value();
        rebuild();
    });
    // Runs without waiting for the answer, so the page reflects the load that has just started;
    // the callback above rebuilds once more when it ends.
    rebuild();
}

// Brings the page, the save button and all rows in line with m_state and m_rules. Rows are thrown
// away and built again, so anything not stored in m_rules is lost here.
void StockAlertsTab::rebuild()
{
    const bool loaded = m_state.hasValue();
    // With a value it is page 2; without one, a failed load gives 1 and any other state gives 0.
    m_body->setCurrentIndex(loaded ? 2 : (m_state.status() == LoadStatus::failed ? 1 : 0));
    m_save->setEnabled(loaded && !m_saving);
    if (!loaded)
        return;
    while (QLayoutItem* item = m_sections->takeAt(0)) {
        // The stretch at the end is a layout item without a widget, hence the check. Widgets are
        // deleted later, not at once, because rebuild() is often called from a signal of one of
        // them, such as a row's remove button, which must outlive its own handler. The item taken
        // from the layout belongs to this loop and is deleted straight away.
        if (QWidget* widget = item->widget())
            widget->deleteLater();
        delete item;
    }
    m_sections->addWidget(quantitySection());
    m_sections->addWidget(expirySection());
    auto* note = new QLabel(
        QStringLiteral("Os mesmos avisos alimentam os filtros de quantidade e vencimento da lista de insumos."));
    note->setWordWrap(true);
    note->setProperty("textRole", QStringLiteral("muted"));
    m_sections->addWidget(note);
    m_sections->addStretch(1);
}

QWidget* StockAlertsTab::quantitySection()
{
    auto* mode = new AppSelectField(QStringLiteral("Modo"));
    mode->setObjectName(QStringLiteral("stockAlertsMode"));
    mode->setFixedWidth(260);
    mode->setOptions(modeOptions());
    mode->setValue(m_rules.mode);
    // Connected after setValue(), so filling in the current mode cannot call setMode() and start a
    // second rebuild inside this one.
    connect(mode, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (!value.isNull())
            setMode(value.toString());
    });
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionHeader(QStringLiteral("Avisos de quantidade"),
        QStringLiteral("Disparados conforme o saldo se aproxima do estoque mínimo."), mode));
    // Only the header with the mode field and this hint are shown. The warnings stay in
    // m_rules.quantity, as nothing here removes them.
    if (m_rules.mode == u"disabled") {
        auto* off = new QLabel(
            QStringLiteral("Os avisos de quantidade estão desligados. Só o \"Crítico\" continua aparecendo."));
        off->setProperty("textRole", QStringLiteral("caption"));
        column->addWidget(off);
        return section;
    }
    // Drawn from fixed texts and not from m_rules, so it has no index and cannot be edited or
    // removed.
    column->addWidget(fixedRow(QStringLiteral("Crítico"), QStringLiteral("no mínimo")));
    for (int index = 0; index < m_rules.quantity.size(); ++index)
        column->addWidget(thresholdRow(true, index));
    auto* add = makeOutlinedButton(QStringLiteral("Adicionar aviso"));
    add->setObjectName(QStringLiteral("stockAlertsAddQuantity"));
    connect(add, &QPushButton::clicked, this, &StockAlertsTab::addQuantity);
    column->addWidget(add, 0, Qt::AlignLeft);
    return section;
}

// Has no mode, so unlike the quantity section its rows and its add button are always shown.
QWidget* StockAlertsTab::expirySection()
{
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sectionHeader(QStringLiteral("Avisos de vencimento"),
        QStringLiteral("Disparados conforme a data mais próxima de vencimento.")));
    column->addWidget(fixedRow(QStringLiteral("Vencido"), QStringLiteral("na validade")));
    for (int index = 0; index < m_rules.expiry.size(); ++index)
        column->addWidget(thresholdRow(false, index));
    auto* add = makeOutlinedButton(QStringLiteral("Adicionar aviso"));
    add->setObjectName(QStringLiteral("stockAlertsAddExpiry"));
    connect(add, &QPushButton::clicked, this, &StockAlertsTab::addExpiry);
    column->addWidget(add, 0, Qt::AlignLeft);
    return section;
}

// Builds the editable row for one warning of either list. `quantity` picks the list, the number's
// key ("value" or "days") and the suffix; handlers keep `quantity` and `index` and look the
// warning up again on each edit.
QWidget* StockAlertsTab::thresholdRow(bool quantity, int index)
{
    JsonList& list = quantity ? m_rules.quantity : m_rules.expiry;
    // A copy used only to fill the fields. Edits have to go to m_rules, as changing this object
    // would not reach the saved body.
    const QJsonObject warning = list.at(index);
    const QString numberKey = quantity ? QStringLiteral("value") : QStringLiteral("days");
    const QString suffix = !quantity    ? QStringLiteral("dias")
        : m_rules.mode == u"percentage" ? QStringLiteral("%")
                                        : QStringLiteral("un");
    auto* row = new QWidget;
    row->setObjectName(quantity ? QStringLiteral("stockQuantityWarning") : QStringLiteral("stockExpiryWarning"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // A warning with no number yet shows an empty field. One whose number cannot be read as a
    // whole value shows 0.
    auto* number = new QLineEdit(
        warning.contains(numberKey) ? QString::number(jsonWholePart(warning.value(numberKey)).value_or(0)) : QString(),
        row);
    number->setObjectName(QStringLiteral("stockWarningNumber"));
    number->setFixedWidth(110);
    number->setInputMethodHints(Qt::ImhDigitsOnly);
    // Allows zero to six digits, so the largest number is 999999 and the field may be emptied
    // while typing.
    number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), number));
    new FieldAffix(number, suffix, FieldAffix::Side::end);
    layout->addWidget(number);
    connect(number, &QLineEdit::textChanged, this, [this, quantity, index, numberKey](const QString& text) {
        JsonList& warnings = quantity ? m_rules.quantity : m_rules.expiry;
        // An emptied field converts to 0 and is stored as 0, so the next rebuild shows "0" there
        // and not a blank.
        warnings[index].insert(numberKey, text.toLongLong());
    });
    auto* message = new QLineEdit(readText(warning, u"label"), row);
    message->setObjectName(QStringLiteral("stockWarningMessage"));
    message->setPlaceholderText(!quantity   ? QStringLiteral("Ex.: Vence em 30 dias")
            : m_rules.mode == u"percentage" ? QStringLiteral("Ex.: 20% acima do mínimo")
                                            : QStringLiteral("Ex.: Faltam 10 para o mínimo"));
    layout->addWidget(new AppFieldFrame(QStringLiteral("Mensagem que aparece na lista"), message, row), 5);
    // Shown when a warning has no colour of its own. The select is filled before its handler is
    // connected, so the fallback by itself is not written into m_rules.
    const QString fallback = quantity ? QStringLiteral("orange") : QStringLiteral("yellow");
    auto* color = new AppSelectField(QStringLiteral("Cor"), row);
    color->setFixedWidth(150);
    color->setOptions(colorOptions());
    color->setValue(readText(warning, u"color", fallback));
    layout->addWidget(color);
    auto* badgeHolder = new QWidget(row);
    auto* badgeLayout = new QHBoxLayout(badgeHolder);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    badgeLayout->addWidget(preview(readText(warning, u"label"), readText(warning, u"color", fallback)));
    badgeLayout->addStretch(1);
    layout->addWidget(badgeHolder, 3);
    // Swaps the badge without a rebuild, so the message field keeps its focus while the user
    // types. It reads from m_rules, so handlers must store their change before calling it.
    const auto showPreview = [this, quantity, index, badgeLayout, fallback] {
        const QJsonObject& shown = (quantity ? m_rules.quantity : m_rules.expiry).at(index);
        // The badge is always item 0, with the stretch behind it, because the new one is inserted
        // at 0 again. The old badge is hidden first, since deleteLater() would leave it visible
        // beside the new one until the event loop runs.
        QLayoutItem* old = badgeLayout->takeAt(0);
        old->widget()->hide();
        old->widget()->deleteLater();
        delete old;
        badgeLayout->insertWidget(0, preview(readText(shown, u"label"), readText(shown, u"color", fallback)));
    };
    connect(message, &QLineEdit::textChanged, this, [this, quantity, index, showPreview](const QString& text) {
        (quantity ? m_rules.quantity : m_rules.expiry)[index].insert("label", text);
        showPreview();
    });
    connect(color, &AppSelectField::valueChanged, this, [this, quantity, index, showPreview](const QVariant& value) {
        (quantity ? m_rules.quantity : m_rules.expiry)[index].insert("color", value.toString());
        showPreview();
    });
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Remover aviso"), row, 18, 32);
    connect(remove, &QAbstractButton::clicked, this, [this, quantity, index] { removeAt(quantity, index); });
    layout->addWidget(remove);
    return row;
}

// Mirrors thresholdRow() with read-only fields: 110 for the number, stretch 5 for the message, 150
// for the colour and stretch 3 for the badge. Changing a size there means changing it here.
QWidget* StockAlertsTab::fixedRow(const QString& title, const QString& threshold)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The fixed rows line up with the editable ones: a box where the number goes.
    auto* limit = new QLineEdit(threshold, row);
    limit->setObjectName(QStringLiteral("stockFixedThreshold"));
    limit->setReadOnly(true);
    limit->setFixedWidth(110);
    limit->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().inkSoft.name()));
    layout->addWidget(limit);
    auto* message = new QLineEdit(title, row);
    message->setReadOnly(true);
    layout->addWidget(new AppFieldFrame(QStringLiteral("Mensagem que aparece na lista"), message, row), 5);
    auto* color = new QLineEdit(QStringLiteral("Vermelho"), row);
    color->setReadOnly(true);
    auto* colorFrame = new AppFieldFrame(QStringLiteral("Cor"), color, row);
    colorFrame->setFixedWidth(150);
    layout->addWidget(colorFrame);
    auto* badgeHolder = new QWidget(row);
    auto* badgeLayout = new QHBoxLayout(badgeHolder);
    badgeLayout->setContentsMargins(0, 0, 0, 0);
    // The badge's "red" is the value behind the "Vermelho" written in the colour box, so the two
    // texts go together.
    badgeLayout->addWidget(preview(title, QStringLiteral("red")));
    badgeLayout->addStretch(1);
    layout->addWidget(badgeHolder, 3);
    // Takes the place of the 32 pixel remove button that ends an editable row.
    layout->addSpacing(32);
    return row;
}

// Needs a full rebuild because the suffixes, the example messages and even whether the rows are
// shown depend on the mode.
void StockAlertsTab::setMode(const QString& mode)
{
    m_rules.setMode(mode);
    rebuild();
}

// The rebuild creates the new warning's row and ties it to its index.
void StockAlertsTab::addQuantity()
{
    m_rules.addQuantity();
    rebuild();
}

void StockAlertsTab::addExpiry()
{
    m_rules.addExpiry();
    rebuild();
}

// Removing shifts the later warnings down: without number 1 of 0, 1, 2, the old 2 becomes 1. Rows
// built before still hold the old indexes, so the rebuild has to follow at once. An index outside
// the list removes nothing.
void StockAlertsTab::removeAt(bool quantity, int index)
{
    JsonList& list = quantity ? m_rules.quantity : m_rules.expiry;
    if (index >= 0 && index < list.size())
        list.removeAt(index);
    rebuild();
}

// Called only by save(), which has already checked that the rules are loaded, so the button can be
// enabled again without looking at m_state.
void StockAlertsTab::setSaving(bool saving)
{
    m_saving = saving;
    m_save->setEnabled(!saving);
    m_saveBusy->setBusy(saving);
}

// Does nothing before the rules are loaded or while another save is running.
void StockAlertsTab::save()
{
    if (!m_state.hasValue() || m_saving)
        return;
    setSaving(true);
    // The body is fixed at this point. The fields stay editable during the call, and edits made
    // meanwhile remain in m_rules for the next save.
    const QJsonObject body = m_rules.toBody();
    whileAlive(
        this, readProvider(stockRegisterApiProvider).updateStockAlertRules(body),
        [this](QJsonObject) {
            // The answer's content is not used: m_rules keeps what is on screen and no rebuild
            // takes place.
            setSaving(false);
            AppNotice::success(this, QStringLiteral("Avisos salvos"));
        },
        [this](std::exception_ptr error) {
            // The button comes back and m_rules is unchanged, so the user can try again without
            // retyping.
            setSaving(false);
            AppNotice::error(this, errorNotice(QStringLiteral("Erro ao salvar"), error));
        });
}

} // namespace oravela

#include "moc_stock_alerts_tab.cpp"
