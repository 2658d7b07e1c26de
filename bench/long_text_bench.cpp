// Long texts from outside, 10 KB to 10 MB, through what renders them: the Markdown writer (assistant and
// support answers), the WhatsApp markup reader and a message bubble's layout, plain and rich, laid out for
// the first time and again for a paint. Each size reports its bytes per second: a figure that stays put
// from 10 KB to 10 MB is linear growth (a bubble lays out only its shown part, so it grows less still).

#include "core/rich_text/markdown_to_html.h"
#include "core/rich_text/whatsapp_markup.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_media_addresses.h"
#include "core/widgets/conversation/message_thread_model.h"

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

struct LongTextShape
{
    const char* name;
    const char* unit;
};

// Prose as answers come, and the shapes that once made a reader scan to the end for every mark.
const LongTextShape longTextShapes[] = {
    { "prose", "Paciente **estável**, retorno em *30 dias*; ver [protocolo](https://clinica.example/p). " },
    { "open emphasis", "*_a" },
    { "open brackets", "[" },
    { "open links", "[a](" },
    { "backticks", "`a" },
    { "one word", "a" },
    { "open markers", "*x _y ~z `w " },
};

QString longText(int shape, qint64 bytes)
{
    const QString unit = QString::fromUtf8(longTextShapes[shape].unit);
    return unit.repeated(std::max<qint64>(1, bytes / 2 / unit.size()));
}

void longTextArgs(benchmark::internal::Benchmark* bench)
{
    for (int shape = 0; shape < int(std::size(longTextShapes)); ++shape) {
        for (const qint64 kilobytes : { 10, 100, 1000, 10000 })
            bench->Args({ shape, kilobytes });
    }
}

void reportLongText(benchmark::State& state, const QString& text)
{
    state.SetLabel(longTextShapes[state.range(0)].name);
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_LongMarkdown(benchmark::State& state)
{
    const QString text = longText(int(state.range(0)), state.range(1) * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownToHtml::render(text));
    reportLongText(state, text);
}

void BM_LongWhatsAppMarkup(benchmark::State& state)
{
    const QString text = longText(int(state.range(0)), state.range(1) * 1024);
    for (auto _ : state)
        benchmark::DoNotOptimize(whatsAppMarkdownSpans(text));
    reportLongText(state, text);
}

QCoro::Task<QString> longTextNoAddress(QString) { co_return QString(); }

MessageBubbleContent longTextBubble(const QString& text, bool rich)
{
    MessageBubbleContent bubble;
    bubble.id = QStringLiteral("m1");
    bubble.timeText = QStringLiteral("10:00");
    if (rich)
        bubble.richHtml = MarkdownToHtml::render(text);
    else
        bubble.text = whatsAppMarkdownSpans(text);
    return bubble;
}

// A bubble laid out by a delegate that never saw it (range 2: 0) or once more for a paint (1).
void BM_LongBubble(benchmark::State& state)
{
    const QString text = longText(int(state.range(0)), state.range(1) * 1024);
    const MessageBubbleContent bubble = longTextBubble(text, state.range(2) == 1);
    MessageThreadModel thread([](const JsonList&, qsizetype) { return MessageBubbleContent {}; });
    MessageMediaAddresses media(longTextNoAddress);
    auto painter = std::make_unique<MessageBubbleDelegate>(thread, media, MessageThreadLook {});
    benchmark::DoNotOptimize(painter->geometryOf(bubble, 600));
    const bool again = state.range(3) == 1;
    for (auto _ : state) {
        if (!again)
            painter = std::make_unique<MessageBubbleDelegate>(thread, media, MessageThreadLook {});
        benchmark::DoNotOptimize(painter->geometryOf(bubble, 600));
    }
    reportLongText(state, text);
    state.SetLabel(QStringLiteral("%1%2%3")
                       .arg(QString::fromUtf8(longTextShapes[state.range(0)].name),
                           state.range(2) == 1 ? QStringLiteral(", rich") : QStringLiteral(", plain"),
                           again ? QStringLiteral(", again") : QString())
                       .toStdString());
}

void longBubbleArgs(benchmark::internal::Benchmark* bench)
{
    for (const int shape : { 0, 5, 6 }) {
        for (const qint64 kilobytes : { 10, 100, 1000, 10000 }) {
            for (const int rich : { 0, 1 }) {
                for (const int again : { 0, 1 })
                    bench->Args({ shape, kilobytes, rich, again });
            }
        }
    }
}

} // namespace

BENCHMARK(BM_LongMarkdown)->Apply(longTextArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongWhatsAppMarkup)->Apply(longTextArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongBubble)->Apply(longBubbleArgs)->Unit(benchmark::kMillisecond);
