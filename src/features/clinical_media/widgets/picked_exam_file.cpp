/*
 * Builds one row of the upload dialog: a picked file or a typed result, with its tag, description
 * and optional rich text. The text lives in a controller that exists from construction, so a draft
 * can be taken whether or not the editor was opened. The AI prompt is rebuilt from three pieces of
 * state, settled, extracting and last error, so code changes those first and then calls
 * buildAiPrompt. A successful extraction adds its text to the controller and opens the editor. The
 * row reports changes and removal through signals and leaves the decision to its owner.
 */
#include "features/clinical_media/widgets/picked_exam_file.h"

#include "core/api/patient_file/patient_exam_api.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/clinical_media/models/exam_texts.h"
#include "features/clinical_media/models/exam_upload_rules.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Keeps the order of the tags; one without a usable id gets an empty value.
QList<AppSelectOption> examTagOptions(const JsonList& tags)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& tag : tags)
        options.append({ jsonIdAsString(tag.value(u"id")).value_or(QString()), readText(tag, u"name") });
    return options;
}

// What the AI answered as editor operations: its Markdown, or the text as one paragraph.
QJsonArray extractedExamOps(const QString& text)
{
    // Nothing comes back when the text can't be turned into operations, and the plain text is used
    // instead.
    if (const std::optional<QJsonArray> ops = RichTextContent::opsFromAiMarkdown(text))
        return *ops;
    // The added newline closes the paragraph, as editor operations mark the end of a line with
    // one.
    return QJsonArray { QJsonObject { { QStringLiteral("insert"), QString(text + u'\n') } } };
}

} // namespace

// The AI question counts as settled from the start when there is no file or extraction is not
// offered for it. That initializer reads the members, since the parameters were already moved
// from, so m_file and m_patientId must stay declared before m_aiSettled.
PickedExamFile::PickedExamFile(
    std::optional<ChosenFile> file, QString tagId, std::optional<QString> patientId, QWidget* parent)
    : QFrame(parent)
    , m_file(std::move(file))
    , m_tagId(std::move(tagId))
    , m_patientId(std::move(patientId))
    , m_aiSettled(!m_file || !offersExamAiExtraction(m_file->name, m_patientId.has_value()))
    , m_result(std::make_unique<RichTextController>())
{
    // The stylesheet selects by this name, which keeps the border on the row itself and off the
    // widgets inside it.
    setObjectName(QStringLiteral("pickedExamFile"));
    setStyleSheet(QStringLiteral("#pickedExamFile { border: 1px solid %1; border-radius: 8px; }")
                      .arg(appColors().borderSoft.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    buildHeader(column);
    // A fixed slot in the column: the prompt can be dropped and rebuilt later without losing its
    // place above the description.
    m_promptHost = new QVBoxLayout;
    m_promptHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_promptHost);
    // Runs before m_description exists. That works because the focus step, which uses it, acts
    // only when an earlier prompt held the focus.
    buildAiPrompt();
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("examUploadDescription"));
    m_description->setPlaceholderText(QStringLiteral("De onde veio, data da coleta, o que olhar"));
    column->addWidget(new AppFieldFrame(QStringLiteral("Descrição"), m_description, this));
    // Holds either the button that offers typing or the editor that replaces it.
    m_resultHost = new QVBoxLayout;
    m_resultHost->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_resultHost);
    connect(m_result.get(), &RichTextController::documentChanged, this, &PickedExamFile::stateChanged);
    // A row without a file is nothing but its text, so the editor opens at once and the button
    // below is never made.
    if (!m_file) {
        openResult();
        return;
    }
    m_writeResult = makeTextButton(QStringLiteral("Escrever o resultado em texto"), this);
    m_writeResult->setIcon(themedIcon(u"notes", appColors().sage600));
    connect(m_writeResult, &QPushButton::clicked, this, [this] { openResult(); });
    m_resultHost->addWidget(m_writeResult, 0, Qt::AlignLeft);
}

// Qt would delete the child editor in the base class destructor, after m_result had already been
// destroyed, so it is deleted by hand. Deleting a null editor does nothing, which covers a row
// that never opened one.
PickedExamFile::~PickedExamFile()
{
    // The editor goes first; the controller it works on is ours.
    delete m_editor;
    RichTextContent::disposeController(*m_result);
}

void PickedExamFile::buildHeader(QVBoxLayout* column)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* name = new ElidedLabel(m_file ? m_file->name : QStringLiteral("Resultado digitado"), this);
    name->setObjectName(QStringLiteral("examUploadName"));
    row->addWidget(name, 1);
    m_tag = new AppSelectField(QStringLiteral("Tag do exame"), this);
    m_tag->setObjectName(QStringLiteral("examUploadTag"));
    m_tag->setMinimumWidth(220);
    // A null value is ignored, so clearing the field's value keeps the last real tag and the draft
    // does not lose it.
    connect(m_tag, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (!value.isNull())
            m_tagId = value.toString();
    });
    row->addWidget(m_tag);
    auto* remove = new AppIconButton(AppIconKind::close, QStringLiteral("Tirar este resultado"), this, 18, 32);
    remove->setObjectName(QStringLiteral("examUploadRemove"));
    connect(remove, &AppIconButton::clicked, this, &PickedExamFile::removeRequested);
    row->addWidget(remove, 0, Qt::AlignTop);
    // Kept for tabStops, which lists it right after the tag field.
    m_remove = remove;
    column->addLayout(row);
}

// Fills the tag field, which the constructor leaves without options, and can be called again when
// the tags change. If the row holds "7" and the new list lacks it, the row takes fallbackId;
// otherwise the user's choice stays.
void PickedExamFile::setTags(const JsonList& tags, const QString& fallbackId)
{
    const QList<AppSelectOption> options = examTagOptions(tags);
    if (indexOfOptionValue(options, m_tagId) < 0)
        m_tagId = fallbackId;
    // Options go in before the value, so the value set next has an entry to match.
    m_tag->setOptions(options);
    m_tag->setValue(m_tagId);
}

void PickedExamFile::setTagManage(std::optional<AppSelectManage> manage) { m_tag->setManage(std::move(manage)); }

// Replaces the whole prompt with one that fits the current state: nothing once settled, a spinner
// while reading, or the question with its buttons, worded as an error after a failed try.
void PickedExamFile::buildAiPrompt()
{
    // A button of the prompt pressed from the keyboard goes with it: the focus moves on to what replaces it.
    const bool hadFocus = m_aiPrompt && m_aiPrompt->isAncestorOf(QApplication::focusWidget());
    // Runs on leaving the function, the early return included, when the new prompt is already in
    // place. Focus goes to the prompt's first stop, or to the description when there is no prompt
    // or it has no stop.
    const auto keepFocus = qScopeGuard([this, hadFocus] {
        if (!hadFocus)
            return;
        const QList<QWidget*> stops = tabStopsWithin(m_aiPrompt);
        (stops.isEmpty() ? static_cast<QWidget*>(m_description) : stops.first())->setFocus(Qt::TabFocusReason);
    });
    if (m_aiPrompt) {
        m_aiPrompt->hide();
        // Deleted later because this often runs inside the click of one of the prompt's own
        // buttons. Hiding it first takes it off the screen right away.
        m_aiPrompt->deleteLater();
        m_aiPrompt = nullptr;
    }
    if (m_aiSettled)
        return;
    m_aiPrompt = new QWidget(this);
    auto* row = new QHBoxLayout(m_aiPrompt);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (m_extracting) {
        row->addWidget(new BusySpinner(16, appColors().sage600, m_aiPrompt));
        row->addWidget(makeWrappedLabel(QStringLiteral("Lendo o arquivo com IA…"), m_aiPrompt, "caption"), 1);
    } else {
        auto* icon = new QLabel(m_aiPrompt);
        icon->setPixmap(iconPixmap(u"auto_awesome", appColors().sage600, 16));
        row->addWidget(icon);
        // After a failure the error takes the place of the question, and the button beside it
        // offers another try.
        QLabel* text = makeWrappedLabel(m_aiError.value_or(QStringLiteral("Extrair o conteúdo deste arquivo com IA?")),
            m_aiPrompt, m_aiError ? "danger" : "caption");
        text->setObjectName(QStringLiteral("examUploadAiText"));
        row->addWidget(text, 1);
        auto* extractButton = makeTextButton(
            m_aiError ? QStringLiteral("Tentar de novo") : QStringLiteral("Extrair com IA"), m_aiPrompt);
        connect(extractButton, &QPushButton::clicked, this, [this] { extract(); });
        row->addWidget(extractButton);
        auto* skip = makeTextButton(QStringLiteral("Não precisa"), m_aiPrompt);
        connect(skip, &QPushButton::clicked, this, [this] {
            // Set before the rebuild, which reads it to leave the prompt out.
            m_aiSettled = true;
            buildAiPrompt();
            emit stateChanged();
        });
        row->addWidget(skip);
    }
    m_promptHost->addWidget(m_aiPrompt);
    // Shown at once rather than on the next turn of the event loop.
    if (isVisible())
        m_aiPrompt->show();
}

// Swaps the button for the editor. Called by the button, by the constructor for a typed result and
// by extract, so a second call has to do nothing.
void PickedExamFile::openResult()
{
    if (m_editor)
        return;
    // Read before the button is hidden, because hiding a widget takes its focus away.
    const bool writeFocused = m_writeResult && m_writeResult->hasFocus();
    if (m_writeResult) {
        m_writeResult->hide();
        // The call may come from this button's own click, so it must outlive the signal.
        m_writeResult->deleteLater();
        m_writeResult = nullptr;
    }
    RichTextEditorOptions options;
    options.placeholder = QStringLiteral("Resultado em texto");
    options.minHeight = 120;
    options.maxHeight = 320;
    // The editor works on the row's controller, so text that extract added beforehand shows as
    // soon as it opens.
    m_editor = new RichTextEditor(m_result.get(), options, this);
    m_editor->setObjectName(QStringLiteral("examUploadResult"));
    m_resultHost->addWidget(m_editor);
    if (isVisible())
        m_editor->show();
    emit stateChanged();
    // Asked for from the keyboard, the editor takes the focus of the button it replaces.
    if (writeFocused)
        if (const QList<QWidget*> stops = tabStopsWithin(m_editor); !stops.isEmpty())
            stops.last()->setFocus(Qt::TabFocusReason);
}

// Lists the stops in the order they appear on screen, with the prompt and the editor as they are
// now; a list taken earlier goes stale when either is replaced.
QList<QWidget*> PickedExamFile::tabStops() const
{
    QList<QWidget*> stops = tabStopsWithin(m_tag);
    stops.append(m_remove);
    stops += tabStopsWithin(m_aiPrompt);
    stops.append(m_description);
    // Without an editor the button exists, since the constructor makes one or the other and
    // openResult swaps them.
    stops += m_editor ? tabStopsWithin(m_editor) : QList<QWidget*> { m_writeResult };
    return stops;
}

// A typed result with no text holds up attaching; a row with a file does not, even when its text
// is empty.
bool PickedExamFile::blocksAttach() const { return !m_file && !RichTextContent::htmlOrNullFromController(*m_result); }

// Reads the widgets as they stand and changes nothing. An editor left empty gives no text rather
// than empty markup.
ExamResultDraft PickedExamFile::draft() const
{
    return { m_file, m_tagId, m_description->text().trimmed(), RichTextContent::htmlOrNullFromController(*m_result) };
}

QCoro::Task<> PickedExamFile::extract()
{
    // A second press during a reading is dropped, and the file and patient are tested because both
    // are dereferenced below.
    if (m_extracting || !m_file || !m_patientId)
        co_return;
    // The row can be removed while the service reads the file, so it is watched across the wait.
    QPointer<PickedExamFile> self(this);
    // The state is set before the rebuild so the prompt shows the spinner, and the old error is
    // cleared so that it doesn't outlive the new try.
    m_extracting = true;
    m_aiError.reset();
    buildAiPrompt();
    emit stateChanged();
    std::optional<QString> text;
    std::exception_ptr failure;
    try {
        auto read = readProvider(patientExamApiProvider)
                        .extractExamText(*m_patientId, PickedFile { m_file->bytes, m_file->name });
        auto awaitedText = co_await std::move(read);
        text = std::move(awaitedText);
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before any member is touched, as the row may have been removed during the wait; the
    // answer is then dropped.
    if (!self)
        co_return;
    m_extracting = false;
    if (text) {
        // Added to what is already there, so anything the user typed during the reading is kept.
        RichTextContent::appendTemplateOps(*m_result, extractedExamOps(*text));
        m_aiSettled = true;
        openResult();
    } else {
        // The question is not settled by a failure, so the rebuilt prompt shows this text and the
        // user can retry or decline.
        m_aiError = examServiceMessage(failure).value_or(
            QStringLiteral("Não foi possível ler este arquivo. Digite o resultado."));
    }
    buildAiPrompt();
    emit stateChanged();
}

} // namespace oravela

#include "moc_picked_exam_file.cpp"
