/*
 * Parses a list answer with simdjson and turns its records into QJsonObjects only as they are
 * asked for. The shared state holds either the form, with a cache of the records made so far, or
 * the whole list, which replaces both. at(), list() and isWhole() first look whether the pool has
 * finished the list, and takeWhole is the one step from form to list. views() needs the form, so
 * it parses the text again once the form was let go of.
 */
#include "core/json/json_records.h"

#include "core/json/json_piecewise_decode.h"
#include "core/json/simdjson_element.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QThreadPool>

#include <future>

namespace oravela {

namespace {

// One parser per thread: its buffers grow to the longest answer once instead of at every answer.
simdjson::dom::parser& threadParser()
{
    thread_local simdjson::dom::parser parser;
    return parser;
}

// The root refers to the document by its address. The document therefore sits on the heap, where
// moving the pointer leaves the root and all elements taken from it valid.
struct ParsedAnswer
{
    std::unique_ptr<simdjson::dom::document> document;
    simdjson::dom::element root;
};

std::optional<ParsedAnswer> parsed(const char* text, qsizetype size)
{
    ParsedAnswer answer { std::make_unique<simdjson::dom::document>(), {} };
    // Parsed into the answer's own document, not the parser's, since the next parse on this thread
    // would overwrite that one.
    if (threadParser().parse_into_document(*answer.document, text, std::size_t(size)).get(answer.root)
        != simdjson::SUCCESS)
        return std::nullopt;
    return answer;
}

// The list under `key` of an answer's object, when it is one.
std::optional<simdjson::dom::array> listUnder(const simdjson::dom::element& root, const QString& key)
{
    const QByteArray wanted = key.toUtf8();
    simdjson::dom::array list;
    // A root that is no object, a missing key and a value that is no list all come out as an error
    // here, so one check covers them.
    if (root[std::string_view(wanted.constData(), std::size_t(wanted.size()))].get_array().get(list)
        != simdjson::SUCCESS)
        return std::nullopt;
    return list;
}

// Runs on pooled threads too, so it works on its arguments alone and touches no JsonRecordsState.
// A body that gives no records yields an empty list, which takeWhole refuses when the form has
// some.
JsonList wholeList(const QByteArray& body, const QString& key)
{
    QJsonParseError error {};
    JsonWithRecords read = decodeJsonWithRecords(body, key, &error);
    return read.records ? std::move(*read.records) : JsonList();
}

} // namespace

// The answer's own form: simdjson's document and the records' places in it.
class JsonRecordsForm
{
public:
    std::unique_ptr<simdjson::dom::document> document;
    std::vector<simdjson::dom::element> elements;
};

namespace {

// The form of the list under `key` of `text` (the list itself when the key is empty).
std::shared_ptr<const JsonRecordsForm> formOf(const QByteArray& text, const QString& key)
{
    std::optional<ParsedAnswer> answer = parsed(text.constData(), text.size());
    if (!answer)
        return {};
    simdjson::dom::array array;
    std::optional<simdjson::dom::array> list;
    // With an empty key, a root that is no list leaves `list` unset, and the caller gets no form.
    if (key.isEmpty() && answer->root.get_array().get(array) == simdjson::SUCCESS)
        list = array;
    else if (!key.isEmpty())
        list = listUnder(answer->root, key);
    if (!list)
        return {};
    auto form = std::make_shared<JsonRecordsForm>();
    form->document = std::move(answer->document);
    form->elements.reserve(list->size());
    for (const simdjson::dom::element record : *list)
        form->elements.push_back(record);
    return form;
}

} // namespace

class JsonRecordsState
{
public:
    // What the records are read from: the answer's text, or the whole list's when they came made.
    QByteArray body;
    QString key;
    // Null while only the whole list is held; ensureForm can fill it again beside that list.
    std::shared_ptr<const JsonRecordsForm> form;
    // `made` and `isMade` run parallel to the form's elements. The mark is needed because an empty
    // object in `made` may be a record that really is empty.
    std::vector<QJsonObject> made;
    std::vector<bool> isMade;
    std::optional<JsonList> whole;
    // Valid from makeWholeAside until a list is taken.
    std::shared_future<JsonList> making;

    // Without a whole list the form must be set: fromAnswer sets it, and takeWhole drops it only
    // after setting `whole`.
    qsizetype size() const { return whole ? whole->size() : qsizetype(form->elements.size()); }

    // Takes the pooled threads' list once it is there, and lets go of the answer's own form.
    void takeMadeIfReady()
    {
        // A wait of zero seconds only asks for the status, so the calling thread is not held up
        // while the pool still works.
        if (whole || !making.valid() || making.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        takeWhole(making.get());
    }

    // Called only while `whole` is unset, as it needs the form to compare with. With 3 elements in
    // the form, an empty list from a failed decode is refused (0 against 3), and the form and
    // cache stay in use.
    void takeWhole(JsonList records)
    {
        // A list that QJsonDocument reads otherwise than simdjson did is not taken.
        if (records.size() != qsizetype(form->elements.size()))
            return;
        whole = std::move(records);
        making = {};
        made = {};
        isMade = {};
        // Views given out earlier share the form and keep it alive; only the state's hold on it
        // ends here.
        form.reset();
    }

    void makeWhole()
    {
        takeMadeIfReady();
        if (whole)
            return;
        // Work already started on the pool is waited for rather than done twice; get() also
        // rethrows what that work threw.
        JsonList records = making.valid() ? making.get() : wholeList(body, key);
        takeWhole(std::move(records));
        if (whole)
            return;
        // QJsonDocument refused what simdjson read: the records are made one by one.
        JsonList one;
        one.reserve(qsizetype(form->elements.size()));
        for (std::size_t i = 0; i < form->elements.size(); ++i)
            one.append(isMade[i] ? made[i] : viewOf(form->elements[i]).toObject());
        // One object was appended per element, so the counts agree and this list is taken: `whole`
        // is set when makeWhole returns.
        takeWhole(std::move(one));
    }

    std::shared_ptr<const JsonRecordsForm> ensureForm()
    {
        if (form || !whole)
            return form;
        // Records that came made have no answer text. Their list is written out as a bare array
        // and parsed with an empty key, which formOf takes as the root itself.
        const bool own = body.isEmpty();
        std::shared_ptr<const JsonRecordsForm> read = own
            ? formOf(QJsonDocument(toJsonArray(*whole)).toJson(QJsonDocument::Compact), QString())
            : formOf(body, key);
        // Kept while the list is: a page reads its rows again as its filters change.
        if (read && qsizetype(read->elements.size()) == whole->size())
            form = read;
        return form;
    }
};

JsonRecords::JsonRecords()
    : m_state(std::make_shared<JsonRecordsState>())
{
    // An empty list, not an unset one, so that size() and at() do not turn to a form that is not
    // there.
    m_state->whole.emplace();
}

JsonRecords::JsonRecords(JsonList records)
    : JsonRecords()
{
    m_state->whole = std::move(records);
}

std::optional<JsonRecords::Answer> JsonRecords::fromAnswer(const QByteArray& body, const QString& key)
{
    std::optional<ParsedAnswer> answer = parsed(body.constData(), body.size());
    simdjson::dom::object object;
    if (!answer || answer->root.get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    const QByteArray wantedKey = key.toUtf8();
    const std::string_view wanted(wantedKey.constData(), std::size_t(wantedKey.size()));
    Answer read;
    std::optional<simdjson::dom::array> list;
    for (const simdjson::dom::key_value_pair member : object) {
        if (member.key != wanted) {
            // The other members are converted at once; only the list under `key` stays in
            // simdjson's form.
            read.object.insert(
                QString::fromUtf8(member.key.data(), qsizetype(member.key.size())), viewOf(member.value).toJsonValue());
            continue;
        }
        simdjson::dom::array items;
        if (list || member.value.get_array().get(items) != simdjson::SUCCESS)
            return std::nullopt;
        list = items;
    }
    if (!list)
        return std::nullopt;
    auto form = std::make_shared<JsonRecordsForm>();
    form->elements.reserve(list->size());
    for (const simdjson::dom::element record : *list) {
        // Checked here for every element, because toObject() would later turn anything else into
        // an empty object without a sign.
        if (record.type() != simdjson::dom::element_type::OBJECT)
            return std::nullopt;
        form->elements.push_back(record);
    }
    form->document = std::move(answer->document);
    JsonRecordsState& state = *read.records.m_state;
    // The default constructor left an empty whole list, which size() and at() would prefer to the
    // form.
    state.whole.reset();
    state.made.resize(form->elements.size());
    state.isMade.resize(form->elements.size());
    // Kept beside the form, since wholeList and a later ensureForm both read the text again.
    state.body = body;
    state.key = key;
    state.form = std::move(form);
    return read;
}

qsizetype JsonRecords::size() const { return m_state->size(); }

QJsonObject JsonRecords::at(qsizetype index) const
{
    JsonRecordsState& state = *m_state;
    state.takeMadeIfReady();
    if (state.whole)
        return state.whole->at(index);
    const auto place = std::size_t(index);
    // Made once and then served from the cache, which copies of this JsonRecords share.
    if (!state.isMade[place]) {
        state.made[place] = viewOf(state.form->elements[place]).toObject();
        state.isMade[place] = true;
    }
    return state.made[place];
}

// The reference holds while the shared state lives: once set, `whole` is not replaced.
const JsonList& JsonRecords::list() const
{
    m_state->makeWhole();
    return *m_state->whole;
}

bool JsonRecords::isWhole() const
{
    m_state->takeMadeIfReady();
    return m_state->whole.has_value();
}

void JsonRecords::makeWholeAside() const
{
    JsonRecordsState& state = *m_state;
    if (state.whole || state.making.valid())
        return;
    // A promise cannot be copied, so the task shares it. The task captures the body and key by
    // value and never the state; the result enters the state later, on the thread that uses the
    // records.
    auto made = std::make_shared<std::promise<JsonList>>();
    state.making = made->get_future().share();
    QThreadPool::globalInstance()->start([made, body = state.body, key = state.key] {
        try {
            made->set_value(wholeList(body, key));
        } catch (...) {
            // Handed over to whoever calls get() instead of leaving the pooled thread's task.
            made->set_exception(std::current_exception());
        }
    });
}

JsonRecordViews JsonRecords::views() const
{
    JsonRecordViews views;
    views.m_form = m_state->ensureForm();
    return views;
}

void JsonRecords::readEach(const std::function<void(qsizetype index, const JsonView& record)>& read) const
{
    // Held for the whole loop, so the form stays alive even if `read` calls list() and the state
    // lets go of it.
    const JsonRecordViews all = views();
    for (qsizetype i = 0; i < all.size(); ++i)
        read(i, all.at(i));
}

qsizetype JsonRecordViews::size() const { return m_form ? qsizetype(m_form->elements.size()) : 0; }

JsonView JsonRecordViews::at(qsizetype index) const { return viewOf(m_form->elements[std::size_t(index)]); }

} // namespace oravela
