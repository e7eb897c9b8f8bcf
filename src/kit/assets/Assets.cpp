/*
 * Finds, reads and caches art symbols by name, and builds display objects from them. The folder
 * and the cache live in one process-wide Catalogue, filled on demand: symbol() loads a file on the
 * first request, and create() and createPart() build new objects from the cached result.
 * findPart() works on objects already built and does not touch the cache. Nothing here locks the
 * shared state, so calls must not overlap between threads.
 */
#include "kit/assets/Assets.h"

#include "kit/assets/ArtBuilder.h"
#include "kit/assets/ArtReader.h"
#include "platform/display/Container.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtDebug>
#include <deque>
#include <map>

namespace assets {

namespace {

using platform::display::Container;
using platform::display::DisplayObject;

struct Catalogue {
    QString folder;
    // Failed reads are kept as nullptr so a missing file is looked for and reported once.
    std::map<std::string, std::shared_ptr<const ArtSymbol>> symbols;
};

Catalogue& catalogue() {
    static Catalogue instance;
    return instance;
}

QString defaultFolder() {
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        candidates << programFolder + "/art" << programFolder + "/../share/lumeno/art";
    }
    // The first existing folder wins. If none exists, the last candidate is still returned, so the
    // warning in load() can name a place; without an application object there are no candidates
    // and the result is empty.
    for (const QString& candidate : candidates) {
        if (QDir(candidate).exists())
            return QDir::cleanPath(candidate);
    }
    return candidates.isEmpty() ? QString() : candidates.last();
}

// Symbol names are file names: nothing that could leave the art folder.
bool isSymbolName(const std::string& name) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]+$"));
    return valid.match(QString::fromStdString(name)).hasMatch();
}

std::shared_ptr<const ArtSymbol> load(const std::string& name) {
    if (!isSymbolName(name))
        return nullptr;
    QFile file(QDir(Assets::folder()).filePath(QString::fromStdString(name) + ".svg"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "assets: no art for" << QString::fromStdString(name) << "in"
                             << Assets::folder();
        return nullptr;
    }
    QString error;
    auto symbol = ArtReader::read(QString::fromStdString(name), file.readAll(), &error);
    if (!symbol)
        qWarning().noquote() << "assets:" << error;
    return symbol;
}

} // namespace

std::shared_ptr<const ArtSymbol> Assets::symbol(const std::string& name) {
    auto& symbols = catalogue().symbols;
    auto found = symbols.find(name);
    // Tests for the entry, not its pointer, so a name that failed before is not loaded again until
    // setFolder() clears the map.
    if (found == symbols.end())
        found = symbols.emplace(name, load(name)).first;
    return found->second;
}

std::shared_ptr<DisplayObject> Assets::create(const std::string& name) {
    const auto art = symbol(name);
    if (!art)
        return nullptr;
    auto instance = ArtBuilder::build(art, art->root());
    // An object built without a name takes the symbol's, so findPart() can match the instance
    // itself by it.
    if (instance->name().empty())
        instance->setName(name);
    return instance;
}

std::shared_ptr<DisplayObject> Assets::createPart(const std::string& name, const std::string& part) {
    const auto art = symbol(name);
    // Unnamed parts have empty names, so an empty request would match the first of them instead of
    // nothing.
    if (!art || part.empty())
        return nullptr;
    const ArtPart* found = art->root().find(QString::fromStdString(part));
    return found ? ArtBuilder::build(art, *found) : nullptr;
}

// Sees only the children that containers hold at this moment, whereas createPart() searches the
// art description, depth first and through all frames. The instance must be owned by a shared_ptr
// to be returned itself.
std::shared_ptr<DisplayObject> Assets::findPart(const DisplayObject& instance, const std::string& part) {
    if (part.empty())
        return nullptr;
    // Breadth first, so a part beats a namesake nested deeper inside another part.
    if (instance.name() == part)
        return std::const_pointer_cast<DisplayObject>(instance.weak_from_this().lock());
    std::deque<std::shared_ptr<DisplayObject>> queue;
    auto enqueueChildren = [&queue](const DisplayObject& object) {
        if (const auto* container = dynamic_cast<const Container*>(&object))
            queue.insert(queue.end(), container->children().begin(), container->children().end());
    };
    enqueueChildren(instance);
    while (!queue.empty()) {
        // Taken out of the queue before its children are added, since inserting into a deque
        // invalidates references and iterators to its front.
        auto object = std::move(queue.front());
        queue.pop_front();
        if (object->name() == part)
            return object;
        enqueueChildren(*object);
    }
    return nullptr;
}

QString Assets::folder() {
    Catalogue& state = catalogue();
    // An empty result is not final: the next call looks again, for instance once the application
    // object exists.
    if (state.folder.isEmpty())
        state.folder = defaultFolder();
    return state.folder;
}

void Assets::setFolder(const QString& folder) {
    Catalogue& state = catalogue();
    state.folder = folder;
    // Drops remembered failures too, so names missing in the old folder are tried in the new one.
    // Symbols still held elsewhere live on through their shared_ptr.
    state.symbols.clear();
}

} // namespace assets
