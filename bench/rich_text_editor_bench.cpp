// The rich-text editor under load:
//   a keystroke (type a letter, then erase it) in the middle of a 50-page formatted document, in the
//   editor (which mirrors every change into its controller) against a plain QTextEdit holding the same
//   formatted text;
//   200 previews of stored notes made, laid out and drawn in a list window, against 200 word-wrapped
//   labels of the same plain text (the frame budget is 16.7 ms).

#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using oravela::Delta;

constexpr int kEditorBenchPages = 50;
constexpr int kEditorBenchPreviews = 200;

QJsonObject editorBenchAttributes(const char* key, const QJsonValue& value)
{
    return { { QString::fromUtf8(key), value } };
}

// About one printed page: a heading, formatted paragraphs and a list.
void addEditorBenchPage(Delta& document, int page)
{
    document.insert(QStringLiteral("Evolução %1").arg(page))
        .insert(QStringLiteral("\n"), editorBenchAttributes("header", 2));
    for (int paragraph = 0; paragraph < 7; ++paragraph) {
        document.insert(QStringLiteral("Paciente refere melhora parcial da dor, "))
            .insert(QStringLiteral("sem febre"), editorBenchAttributes("bold", true))
            .insert(QStringLiteral(" e com sono regular; mantém "))
            .insert(QStringLiteral("dieta leve"), editorBenchAttributes("italic", true))
            .insert(QStringLiteral(" e hidratação. Pressão "))
            .insert(QStringLiteral("12x8"), editorBenchAttributes("color", "#C62828"))
            .insert(QStringLiteral(", frequência cardíaca estável, sem queixas novas desde a última consulta.\n"));
    }
    for (int item = 0; item < 5; ++item)
        document.insert(QStringLiteral("Orientação %1 da conduta").arg(item + 1))
            .insert(QStringLiteral("\n"), editorBenchAttributes("list", "bullet"));
}

Delta editorBenchDocument()
{
    Delta document;
    for (int page = 0; page < kEditorBenchPages; ++page)
        addEditorBenchPage(document, page);
    return document;
}

void typeAndErase(QTextEdit* edit)
{
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(edit, &letter);
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &erase);
}

void placeCursorInTheMiddle(QTextEdit* edit)
{
    QTextCursor cursor(edit->document());
    cursor.setPosition(edit->document()->characterCount() / 2);
    edit->setTextCursor(cursor);
}

void BM_PlainTextEditKeystroke(benchmark::State& state)
{
    oravela::DeltaTextDocument source;
    source.setDelta(editorBenchDocument());
    QTextEdit edit;
    edit.resize(900, 700);
    edit.setDocument(source.clone(&edit));
    edit.show();
    placeCursorInTheMiddle(&edit);
    for (auto _ : state)
        typeAndErase(&edit);
}
BENCHMARK(BM_PlainTextEditKeystroke)->Unit(benchmark::kMicrosecond);

void BM_RichTextEditorKeystroke(benchmark::State& state)
{
    oravela::RichTextController controller(editorBenchDocument());
    oravela::RichTextEditor editor(&controller, {});
    editor.resize(900, 700);
    editor.show();
    placeCursorInTheMiddle(editor.textEdit());
    for (auto _ : state)
        typeAndErase(editor.textEdit());
    if (controller.length() != editor.textDocument()->characterCount())
        state.SkipWithError("the controller lost step with the editor");
}
BENCHMARK(BM_RichTextEditorKeystroke)->Unit(benchmark::kMicrosecond);

// A stored note of a list row: a few formatted lines.
QJsonArray editorBenchNote(int index)
{
    Delta note;
    note.insert(QStringLiteral("Retorno %1: ").arg(index), editorBenchAttributes("bold", true))
        .insert(QStringLiteral("paciente relata melhora, mantém a medicação e volta em sete dias.\n"))
        .insert(QStringLiteral("Pressão 12x8"))
        .insert(QStringLiteral("\n"), editorBenchAttributes("list", "bullet"));
    return note.toJson();
}

// Lays the whole list out at 600 px and draws one window of it, as a scrolled list shows a frame.
void drawList(QWidget& list)
{
    list.resize(600, list.layout()->heightForWidth(600));
    QImage frame(600, 800, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    list.render(&painter, {}, QRegion(0, 0, 600, 800));
}

void drawLabelList()
{
    QWidget list;
    auto* layout = new QVBoxLayout(&list);
    for (int index = 0; index < kEditorBenchPreviews; ++index) {
        auto* label = new QLabel(QStringLiteral("Retorno %1: paciente relata melhora, mantém a medicação e volta em "
                                                "sete dias.\nPressão 12x8")
                                     .arg(index));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    drawList(list);
}

void drawPreviewList(const QList<QJsonArray>& notes)
{
    QWidget list;
    auto* layout = new QVBoxLayout(&list);
    for (const QJsonArray& note : notes)
        layout->addWidget(new oravela::RichContentPreview(QString(), note));
    drawList(list);
}

// The scope the previews read their theme from, and the notes they show.
struct PreviewBenchSetup
{
    QTemporaryDir folder;
    oravela::ProviderScope scope;
    std::unique_ptr<oravela::ProviderScope::Installed> installed;
    QList<QJsonArray> notes;

    PreviewBenchSetup()
    {
        const QString preferences = oravela::preferencesFilePath(folder.path());
        scope.overrideWith(oravela::preferencesProvider,
            [preferences](oravela::ProviderScope&) { return std::make_unique<oravela::Preferences>(preferences); });
        installed = std::make_unique<oravela::ProviderScope::Installed>(scope);
        for (int index = 0; index < kEditorBenchPreviews; ++index)
            notes.append(editorBenchNote(index));
    }
};

void BM_LabelList(benchmark::State& state)
{
    for (auto _ : state)
        drawLabelList();
}
BENCHMARK(BM_LabelList)->Unit(benchmark::kMillisecond);

void BM_RichContentPreviewList(benchmark::State& state)
{
    const PreviewBenchSetup setup;
    for (auto _ : state)
        drawPreviewList(setup.notes);
}
BENCHMARK(BM_RichContentPreviewList)->Unit(benchmark::kMillisecond);

// Both lists in each iteration, so that both see the same machine: the counter is the previews' time as a
// multiple of the labels'.
void BM_PreviewsVersusLabels(benchmark::State& state)
{
    const PreviewBenchSetup setup;
    qint64 previews = 0;
    qint64 labels = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        drawPreviewList(setup.notes);
        previews += clock.nsecsElapsed();
        clock.start();
        drawLabelList();
        labels += clock.nsecsElapsed();
    }
    state.counters["previews_per_labels"] = labels > 0 ? double(previews) / double(labels) : 0.0;
}
BENCHMARK(BM_PreviewsVersusLabels)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
