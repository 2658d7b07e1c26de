#pragma once

#include "core/rich_text/delta_op.h"

#include <QJsonArray>
#include <QList>

#include <optional>

namespace oravela {

// A rich-text delta: a document (inserts only, ending with a line break) or a change to one (retains,
// inserts and deletes). Building it through push() keeps it in its shortest form: neighbouring text
// inserts or retains with equal attributes merge, and inserts go before deletes.
class Delta
{
public:
    Delta() = default;
    explicit Delta(const QList<DeltaOp>& ops);

    // Every well-formed operation of a JSON list, in order; other entries are skipped.
    static Delta fromJson(const QJsonArray& ops);
    // The document a stored list of operations describes: its inserts, with a final line break added
    // when it lacks one. None when the list holds no insert at all.
    static std::optional<Delta> documentFromJson(const QJsonArray& ops);
    QJsonArray toJson() const;

    const QList<DeltaOp>& ops() const { return m_ops; }
    bool isEmpty() const { return m_ops.isEmpty(); }
    // Positions taken by every operation (for a document: its length, final line break included).
    int length() const;
    // The document's text with U+FFFC for each embed (changes ignore retains and deletes).
    QString plainText() const;

    Delta& insert(const QString& text, const QJsonObject& attributes = {});
    Delta& insertEmbed(const QJsonObject& embed, const QJsonObject& attributes = {});
    Delta& retain(int length, const QJsonObject& attributes = {});
    Delta& remove(int length);
    Delta& push(const DeltaOp& op);
    // Drops a final retain without attributes, which changes nothing.
    Delta& chop();

    // This delta followed by `other`: applying a change to a document gives the changed document.
    Delta compose(const Delta& other) const;
    // The same as `*this = compose(other)`, but only the operations the change reaches are rebuilt: a
    // keystroke in a long document costs a walk over lengths, not a copy of every operation.
    Delta& composeInPlace(const Delta& other);
    // The operations covering positions [start, end).
    Delta slice(int start, int end) const;

    bool operator==(const Delta& other) const = default;

private:
    QList<DeltaOp> m_ops;
};

// Attributes of `over` laid on `base`; null values of `over` survive only when `keepNull` (a change that
// removes an attribute keeps saying so until it meets the text it formats).
QJsonObject composeDeltaAttributes(const QJsonObject& base, const QJsonObject& over, bool keepNull);

} // namespace oravela
