#include "ranking/interned_names.h"

#include <QHash>
#include <QMutex>
#include <deque>
#include <memory>

namespace {

struct Store {
    QMutex mutex;
    QHash<QString, QString> names;  // an ordinary copy of each name -> its kept form
    std::deque<std::unique_ptr<QChar[]>> characters;
    qsizetype used = 0;
};

Store& store() {
    // Never destroyed: texts handed out may live until the program's very end.
    static Store* const s = new Store;
    return *s;
}

}  // namespace

QString internedName(QStringView name) {
    Store& s = store();
    const QMutexLocker lock(&s.mutex);
    const QString key = name.toString();
    if (const auto it = s.names.constFind(key); it != s.names.constEnd()) return *it;
    if (s.used + name.size() > kInternedLimit) return key;
    auto& kept = s.characters.emplace_back(std::make_unique<QChar[]>(size_t(name.size()) + 1));
    std::copy(name.begin(), name.end(), kept.get());
    s.used += name.size();
    const QString raw = QString::fromRawData(kept.get(), name.size());
    s.names.insert(key, raw);
    return raw;
}
