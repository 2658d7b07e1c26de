/*
 * Builds a form whose fields depend on the options, and sends their values as one JSON body. The
 * constructor makes the name field and then the optional parts; a part left out keeps its null
 * pointer, which payload() later reads as "omit this key". Colour and responsible live in members
 * that their controls update, while the texts and the flag are read from the widgets on saving.
 * submit() validates, takes the payload and hands the caller's save function to the save action.
 */
#include "features/stock/widgets/stock_record_edit_dialog.h"

#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/color/color_swatch_button.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/select/app_select_field.h"
#include "features/stock/models/stock_colors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace oravela {

// m_options is declared before m_color and m_responsibleId, so it is filled first and they can
// read from it; `options` itself has been moved from by then.
StockRecordEditDialog::StockRecordEditDialog(QWidget* context, StockRecordEditOptions options)
    : AppFormDialog(context, options.title, Sizing { .requestedWidth = 520, .heightFraction = 0.8 })
    , m_options(std::move(options))
    , m_color(m_options.color)
    , m_responsibleId(m_options.responsibleId)
{
    setObjectName(QStringLiteral("stockRecordEditDialog"));
    m_name = addText(QStringLiteral("stockRecordName"), QStringLiteral("Nome"), m_options.name, m_options.blankName);
    // The abbreviation shares the name's blank message and, once shown, may not be empty either.
    if (m_options.abbreviation)
        m_abbreviation = addText(QStringLiteral("stockRecordAbbreviation"), QStringLiteral("Abreviação"),
            *m_options.abbreviation, m_options.blankName);
    if (m_options.stockParts)
        addStockParts();
    if (!m_options.flagKey.isEmpty()) {
        m_flag = new QCheckBox(m_options.flagLabel);
        m_flag->setObjectName(QStringLiteral("stockRecordFlag"));
        m_flag->setChecked(m_options.flag);
        fields()->addFullWidthField(m_flag);
        if (!m_options.flagHelp.isEmpty()) {
            auto* help = new QLabel(m_options.flagHelp);
            help->setTextFormat(Qt::PlainText);
            help->setWordWrap(true);
            help->setProperty("textRole", QStringLiteral("caption"));
            fields()->addFullWidthField(help);
        }
    }
    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("stockRecordSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &StockRecordEditDialog::submit);
    setActions({ cancel, save });
    m_saveAction = new SaveAction(this, save, m_options.failurePrefix);
    // Cancel is locked along with the save, so it cannot close the dialog while the request is on
    // its way.
    m_saveAction->lockWhileSaving({ cancel });
}

QLineEdit* StockRecordEditDialog::addText(
    const QString& objectName, const QString& label, const QString& text, const QString& blank)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    auto* frame = new AppFieldFrame(label, edit);
    // The trimmed text is what counts, matching payload(), which sends it trimmed: a name of
    // spaces is refused rather than sent as "".
    frame->setValidator([edit, blank]() -> std::optional<QString> {
        if (edit->text().trimmed().isEmpty())
            return blank;
        return std::nullopt;
    });
    fields()->addFullWidthField(frame);
    return edit;
}

void StockRecordEditDialog::addStockParts()
{
    auto* colors = new QWidget;
    auto* row = new QHBoxLayout(colors);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const QString& color : stockColorPalette()) {
        auto* swatch = new ColorSwatchButton(QColor(color), ColorSwatchButton::Shape::circle, 28, colors);
        swatch->setToolTip(color);
        connect(swatch, &QAbstractButton::clicked, this, [this, color] { setColor(color); });
        row->addWidget(swatch);
        m_swatches.append(swatch);
    }
    row->addStretch(1);
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Cor"), colors));
    // Runs after the swatches exist, so that the one matching the record's present colour is
    // marked.
    setColor(m_color);

    auto* responsible = new AppSelectField(QStringLiteral("Responsável"));
    responsible->setObjectName(QStringLiteral("stockResponsible"));
    responsible->setOptions(memberSelectOptions(m_options.members, QStringLiteral("Sem responsável")));
    // Set before the handler is connected, so showing the present value does not pass through it.
    responsible->setValue(m_responsibleId ? QVariant(*m_responsibleId) : QVariant());
    connect(responsible, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        // Both a null and an empty value mean nobody is responsible, and both become nullopt.
        m_responsibleId
            = value.isNull() || value.toString().isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
    });
    fields()->addFullWidthField(responsible);
}

void StockRecordEditDialog::setColor(const QString& color)
{
    m_color = color;
    // The tooltip holds the palette text and serves as the swatch's identity. A colour outside the
    // palette marks no swatch but stays in m_color, so saving without a choice sends it back
    // unchanged.
    for (ColorSwatchButton* swatch : std::as_const(m_swatches))
        swatch->setChosen(swatch->toolTip() == color);
}

QJsonObject StockRecordEditDialog::payload() const
{
    QJsonObject body { { "name", m_name->text().trimmed() } };
    if (m_abbreviation)
        body.insert("abbreviation", m_abbreviation->text().trimmed());
    if (m_flag)
        body.insert(m_options.flagKey, m_flag->isChecked());
    if (m_options.stockParts) {
        body.insert("color", m_color);
        // Without a responsible the key is sent with an explicit null instead of being left out,
        // so the body states that there is none.
        body.insert("responsible_user_id", m_responsibleId ? QJsonValue(*m_responsibleId) : QJsonValue());
    }
    return body;
}

void StockRecordEditDialog::submit()
{
    if (!validateAndScrollToFirstError(fields()))
        return;
    const QJsonObject body = payload();
    // The body is fixed here and captured by value with the save function, so the running save
    // does not depend on the fields or on m_options.
    m_saveAction->run([save = m_options.save, body] { return save(body); });
}

std::shared_ptr<const bool> StockRecordEditDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<FormDialogEnd> showStockRecordEditDialog(QWidget* context, StockRecordEditOptions options)
{
    auto* dialog = new StockRecordEditDialog(context, std::move(options));
    // The lost-answer flag is taken from the dialog before the wait and is shared, so reading it
    // later does not depend on the dialog still existing.
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, StockRecordEditDialog::dialogKey, dialog->answerLost());
    co_return co_await std::move(running);
}

} // namespace oravela

#include "moc_stock_record_edit_dialog.cpp"
