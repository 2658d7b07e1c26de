/*
 * Shows a composition's materials as rows that can be stepped, removed, restored or extended from
 * the stock picker. m_state holds the rows and compares them with the registered ones; the widgets
 * keep no data of their own. A handler changes m_state and then calls redraw, which discards the
 * rows and builds them again. Saving either closes the dialog with the resulting rows or first
 * runs the caller's save function through SaveAction. The answer travels as a QVariantList and is
 * turned back into JSON rows for the opener.
 */
#include "features/stock/widgets/composition_editor_dialog.h"

#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/badge_tone.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantList>

namespace oravela {

namespace {

QLabel* compositionEditorText(const QString& text, QWidget* parent, const QString& role = {})
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// The tone of a row's left border, also used for its tint when the row differs from the
// registration. An unchanged row gets the soft border colour.
QColor compositionEditorTone(CompositionChange change)
{
    const AppColorsExt& colors = appColors();
    switch (change) {
    case CompositionChange::added:
        return colors.success;
    case CompositionChange::changed:
        return colors.gold500;
    case CompositionChange::removed:
        return colors.danger;
    case CompositionChange::none:
        break;
    }
    return colors.borderSoft;
}

// Writes the colour for a style sheet with alpha as a fraction from 0 to 1. QColor::name() in its
// default format would leave the alpha out.
QString compositionEditorRgba(const QColor& color, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(alpha);
}

QToolButton* compositionEditorStepButton(const QString& text, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

QString compositionEditorKitLine(const QJsonObject& component)
{
    // The fallback covers a name that is missing or not text; an empty text is kept as it is.
    const QString name = component.value(u"item_name").isString() ? component.value(u"item_name").toString()
                                                                  : QStringLiteral("Componente");
    QString line = QString::fromUtf8("↳ ") + name + QString::fromUtf8(" · ")
        + formatCompositionQty(compositionQty(component.value(u"quantity")));
    const QString unit = component.value(u"unit").toString().trimmed();
    if (!unit.isEmpty())
        line += u' ' + unit;
    return line;
}

// The dialog's answer is carried in a QVariant, so the rows become variant maps here and
// runCompositionEditor turns them back.
QVariantList compositionEditorAnswer(const JsonList& rows)
{
    QVariantList answer;
    for (const QJsonObject& row : rows)
        answer.append(row.toVariantMap());
    return answer;
}

} // namespace

CompositionEditorDialog::CompositionEditorDialog(QWidget* context, JsonList registered, const JsonList& composition,
    const QString& note, const QString& title, CompositionEditorOptions options)
    : AppFormDialog(context, title, FormDialogSizing { .requestedWidth = 640 })
    , m_state(std::move(registered), composition)
    , m_options(std::move(options))
    , m_title(title)
{
    setObjectName(QStringLiteral("compositionEditorDialog"));
    fields()->addFullWidthField(compositionEditorText(note, this, QStringLiteral("caption")));
    m_body = new QWidget(this);
    m_rowsColumn = new QVBoxLayout(m_body);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(8);
    fields()->addFullWidthField(m_body);
    // A read-only dialog gets neither the add nor the reset button, which is why redraw tests both
    // pointers before using them.
    if (m_options.readOnly) {
        QPushButton* close = makeFilledButton(QStringLiteral("Fechar"));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        setActions({ close });
    } else {
        m_add = makeOutlinedButton(QStringLiteral("Adicionar materiais"), this);
        m_add->setIcon(appIcon(AppIconKind::add, appColors().sage700, 18));
        m_add->setObjectName(QStringLiteral("compositionEditorAdd"));
        connect(m_add, &QPushButton::clicked, this, &CompositionEditorDialog::addMaterials);
        fields()->addFullWidthField(m_add);
        m_reset = makeTextButton(QStringLiteral("Voltar ao cadastro"));
        QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
        m_confirm = makeFilledButton(QString::fromUtf8("Salvar composição"));
        // Takes these buttons out of QDialog's automatic choice of a button for the Enter key.
        for (QPushButton* button : { m_reset, cancel, m_confirm })
            button->setAutoDefault(false);
        connect(m_reset, &QPushButton::clicked, this, [this] {
            m_state.resetToRegistered();
            redraw();
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_confirm, &QPushButton::clicked, this, &CompositionEditorDialog::save);
        setActions({ m_reset, cancel, m_confirm });
        m_saveAction = new SaveAction(this, m_confirm, QString());
        // The failure text is the caller's, whatever the exception was.
        m_saveAction->setFailureWording([text = m_options.saveFailure](std::exception_ptr) { return text; });
        // m_body holds the row buttons, so locking it keeps the composition from changing while
        // its rows are being saved.
        m_saveAction->lockWhileSaving({ m_reset, cancel, m_body, m_add });
    }
    // Runs after the buttons exist, so the reset button's first visibility already follows the
    // state.
    redraw();
}

void CompositionEditorDialog::redraw()
{
    // Later, because the clicked button that asked for this redraw sits in one of these rows.
    while (QLayoutItem* child = m_rowsColumn->takeAt(0)) {
        if (QWidget* widget = child->widget()) {
            // deleteLater acts once control is back in the event loop. Hiding now keeps the old
            // rows from showing beside the new ones until then.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt hands the layout item to the caller. Deleting it leaves its widget alone, which
        // is released separately above.
        delete child;
    }
    // Read once, so the notice and the reset button agree: both appear when the rows differ from
    // the registration.
    const bool differs = m_state.differs();
    if (differs)
        m_rowsColumn->addWidget(editedNotice());
    if (m_state.rows().isEmpty())
        m_rowsColumn->addWidget(
            compositionEditorText(QString::fromUtf8("Esta atividade não tem materiais no cadastro."), m_body));
    for (const QJsonObject& row : m_state.rows())
        m_rowsColumn->addWidget(buildRow(row));
    // A child created under a parent that is already visible stays hidden until it is shown. This
    // column receives widgets and no nested layouts or spacers, so widget() is not null here.
    for (int i = 0; i < m_rowsColumn->count(); ++i)
        m_rowsColumn->itemAt(i)->widget()->show();
    if (m_reset)
        m_reset->setVisible(differs);
    if (m_add) {
        m_add->setText(
            m_loadingStock ? QString::fromUtf8("Carregando estoque…") : QStringLiteral("Adicionar materiais"));
        m_add->setEnabled(!m_loadingStock);
    }
}

// The gold box that says the rows are no longer the registration, under an edit icon.
QWidget* CompositionEditorDialog::editedNotice()
{
    const QColor gold = appColors().gold600;
    auto* notice = new QFrame(m_body);
    notice->setObjectName(QStringLiteral("compositionEditorEdited"));
    // The selector names this one frame. QLabel derives from QFrame, so a bare QFrame rule would
    // also give the labels inside the background and rounded corners.
    notice->setStyleSheet(QStringLiteral("QFrame#compositionEditorEdited { background: %1; border-radius: 6px; }")
                              .arg(compositionEditorRgba(gold, 0.12)));
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(8, 8, 8, 8);
    auto* icon = new QLabel(notice);
    icon->setPixmap(appIconPixmap(AppIconKind::edit, gold, 18));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text
        = compositionEditorText(QString::fromUtf8("Composição editada: diferente do cadastro da atividade."), notice);
    text->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(gold.name()));
    row->addWidget(text, 1);
    return notice;
}

// Builds one material's line: name, kit components, unit and change badge in a column, with the
// controls from buildRowEnd at the right. The change is worked out again from m_state, so the
// colour, the strike-out and the badge follow the same answer.
QWidget* CompositionEditorDialog::buildRow(const QJsonObject& row)
{
    const QString id = row.value(u"stock_item_id").toString();
    const CompositionChange change = m_state.changeOf(row);
    auto* line = new QFrame(m_body);
    // The id makes the name specific to the row, and the style rule below selects by that name so
    // it does not reach the labels inside.
    line->setObjectName(QStringLiteral("composition-row-") + id);
    const QColor tone = compositionEditorTone(change);
    line->setStyleSheet(
        QStringLiteral("QFrame#%1 { border-left: 4px solid %2; background: %3; border-radius: 4px; }")
            .arg(line->objectName(), tone.name(),
                change == CompositionChange::none ? QStringLiteral("transparent") : compositionEditorRgba(tone, 0.08)));
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(12, 8, 8, 8);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    const QString name = row.value(u"item_name").toString();
    auto* title = compositionEditorText(name.isEmpty() ? QStringLiteral("Material") : name, line);
    title->setObjectName(QStringLiteral("compositionRowName"));
    // A removed material stays in the list, struck out, so that the user can see what left and
    // take it back.
    if (change == CompositionChange::removed) {
        QFont font = title->font();
        font.setStrikeOut(true);
        title->setFont(font);
        title->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().danger.name()));
    }
    column->addWidget(title);
    // One caption line for each component the state gives for this item; with none, the name is
    // followed directly by the facts.
    for (const QJsonObject& component : m_state.kitComponents(id))
        column->addWidget(compositionEditorText(compositionEditorKitLine(component), line, QStringLiteral("caption")));
    auto* facts = new QHBoxLayout;
    const QString unit = row.value(u"unit").toString().trimmed();
    if (!unit.isEmpty())
        facts->addWidget(compositionEditorText(unit, line, QStringLiteral("caption")));
    if (change == CompositionChange::added)
        facts->addWidget(new AppBadge(QStringLiteral("Entrou"), BadgeTone::success, {}, line));
    else if (change == CompositionChange::changed)
        facts->addWidget(
            new AppBadge(QString::fromUtf8("Alterado · cadastro ") + formatCompositionQty(m_state.registeredQty(id)),
                BadgeTone::gold, {}, line));
    else if (change == CompositionChange::removed)
        facts->addWidget(new AppBadge(QStringLiteral("Saiu"), BadgeTone::danger, {}, line));
    // Takes up the spare width, so the unit and the badge stay together at the left.
    facts->addStretch(1);
    column->addLayout(facts);
    layout->addLayout(column, 1);
    if (QWidget* end = buildRowEnd(row, line))
        layout->addWidget(end);
    return line;
}

// Chooses the right end of a row by two conditions. A removed row has nothing in read-only mode
// and a restore button otherwise; a row in use has its quantity, joined by the step and remove
// buttons when editing is allowed. The caller must accept null.
QWidget* CompositionEditorDialog::buildRowEnd(const QJsonObject& row, QWidget* line)
{
    const QString id = row.value(u"stock_item_id").toString();
    const bool removed = m_state.changeOf(row) == CompositionChange::removed;
    if (removed && m_options.readOnly)
        return nullptr;
    if (removed) {
        QPushButton* back = makeTextButton(QStringLiteral("Voltar a usar"), line);
        back->setObjectName(QStringLiteral("compositionRowRestore"));
        back->setIcon(themedIcon(u"undo", appColors().sage700));
        // The id is captured by value, because the row reference belongs to the caller and the
        // redraw replaces this very line.
        connect(back, &QPushButton::clicked, this, [this, id] {
            m_state.restore(id);
            redraw();
        });
        return back;
    }
    auto* quantity = compositionEditorText(formatCompositionQty(compositionQty(row.value(u"quantity"))), line);
    quantity->setObjectName(QStringLiteral("compositionRowQuantity"));
    quantity->setAlignment(Qt::AlignCenter);
    if (m_options.readOnly)
        return quantity;
    // A fixed width keeps the step buttons in place under the pointer when the number gains or
    // loses a digit.
    quantity->setFixedWidth(40);
    auto* end = new QWidget(line);
    auto* layout = new QHBoxLayout(end);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* less = compositionEditorStepButton(QString::fromUtf8("−"), QStringLiteral("Diminuir quantidade"), end);
    auto* more = compositionEditorStepButton(QStringLiteral("+"), QStringLiteral("Aumentar quantidade"), end);
    auto* out = compositionEditorStepButton(QString(), QString::fromUtf8("Retirar da composição"), end);
    out->setIcon(themedIcon(u"delete", appColors().danger));
    out->setObjectName(QStringLiteral("compositionRowRemove"));
    // The label was made under the line because read-only mode returns it alone. Here it joins its
    // buttons in one container, which becomes the single widget handed back.
    quantity->setParent(end);
    layout->addWidget(less);
    layout->addWidget(quantity);
    layout->addWidget(more);
    layout->addWidget(out);
    // The three handlers work alike: they change m_state by id and redraw. None of them sets a
    // limit on the quantity itself; stepping is left to m_state.
    connect(less, &QToolButton::clicked, this, [this, id] {
        m_state.stepQty(id, -1);
        redraw();
    });
    connect(more, &QToolButton::clicked, this, [this, id] {
        m_state.stepQty(id, 1);
        redraw();
    });
    connect(out, &QToolButton::clicked, this, [this, id] {
        m_state.remove(id);
        redraw();
    });
    return end;
}

// Opens the picker, loading the stock list first if this dialog does not have it yet. The list is
// then kept, so later clicks open the picker without another request.
void CompositionEditorDialog::addMaterials()
{
    if (m_loadingStock)
        return;
    if (m_stockItems) {
        pickMaterials();
        return;
    }
    // Set before the redraw, which reads it to disable the button and show the loading text.
    m_loadingStock = true;
    redraw();
    whileAlive(
        this, readProvider(stockApiProvider).getAllStockItems(std::nullopt, true),
        [this](const JsonList& items) {
            // Stored before pickMaterials runs, since that method dereferences m_stockItems
            // without testing it.
            m_stockItems = items;
            m_loadingStock = false;
            redraw();
            pickMaterials();
        },
        [this](const std::exception_ptr&) {
            // m_stockItems stays empty after a failure, so the next click sends the request again.
            m_loadingStock = false;
            redraw();
            AppNotice::error(this, QString::fromUtf8("Não carreguei o estoque agora. Tente de novo."));
        });
}

// Needs m_stockItems to be filled. The picker starts with the composition's current picks, so its
// answer stands for the whole selection and not for additions alone.
QCoro::Task<> CompositionEditorDialog::pickMaterials()
{
    // The dialog can be destroyed while the picker is open. This guard lives in the coroutine and
    // is tested before any member is touched again.
    QPointer<CompositionEditorDialog> self(this);
    StockPickerOptions options;
    options.initial = m_state.picks();
    auto pick = showStockPickerDialog(this, *m_stockItems, QString::fromUtf8("Materiais — ") + m_title, options);
    const std::optional<StockPickList> picked = co_await std::move(pick);
    // No answer means the picker was cancelled and the composition stays as it is. An empty list
    // is an answer and is applied.
    if (!self || !picked)
        co_return;
    // A pick holds just an id and a quantity, so the loaded items are passed along for the rest of
    // a new row.
    m_state.applyPicks(*picked, *m_stockItems);
    redraw();
}

void CompositionEditorDialog::save()
{
    if (m_saveAction->isSaving())
        return;
    // Taken once, so the rows given to the save function and the rows the dialog answers with are
    // the same.
    const JsonList result = m_state.result();
    // Without a save function there is nothing to wait for: the dialog closes and storing the rows
    // is left to the opener.
    if (!m_options.save) {
        closeWith(compositionEditorAnswer(result));
        return;
    }
    // The lambda holds its own copies of the function and the rows, so it does not reach back into
    // the dialog.
    m_saveAction->run([save = m_options.save, result]() { return save(result); }, compositionEditorAnswer(result));
}

namespace {

QCoro::Task<std::optional<JsonList>> runCompositionEditor(AppDialog* dialog)
{
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, compositionEditorDialogKey);
    // A dismissed dialog or an answer of another type gives none. Saving a composition without
    // materials gives an empty list, which the opener must tell apart from none.
    if (!answer || answer->typeId() != QMetaType::QVariantList)
        co_return std::nullopt;
    JsonList rows;
    for (const QVariant& row : answer->toList())
        rows.append(QJsonObject::fromVariantMap(row.toMap()));
    co_return rows;
}

} // namespace

QCoro::Task<std::optional<JsonList>> showCompositionEditorDialog(QWidget* context, JsonList registered,
    JsonList composition, QString note, QString title, CompositionEditorOptions options)
{
    // Made here, outside any coroutine frame.
    auto* dialog
        = new CompositionEditorDialog(context, std::move(registered), composition, note, title, std::move(options));
    // This function is not a coroutine itself: the dialog has taken what it needs from the
    // parameters by now, and just its pointer enters the coroutine.
    return runCompositionEditor(dialog);
}

} // namespace oravela

#include "moc_composition_editor_dialog.cpp"
