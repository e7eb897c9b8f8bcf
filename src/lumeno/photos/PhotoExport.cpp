#include "lumeno/photos/PhotoExport.h"

#include "kit/dialogs/DialogManager.h"
#include "kit/dialogs/events/DialogEvent.h"
#include "kit/lib/utils/Devices.h"
#include "kit/utils/Devices.h"
#include "kit/utils/GUID.h"
#include "lumeno/data/PreferencesFile.h"
#include "lumeno/dialogs/ReviewDialog.h"
#include "lumeno/dialogs/SaveDialog.h"
#include "lumeno/events/SettingsEvent.h"
#include "lumeno/photos/OkMessage.h"
#include "lumeno/photos/PreparedRender.h"
#include "picture/tools/ExportScaling.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/Timer.h"
#include "platform/services/photo/PhotoFileName.h"
#include "platform/services/photo/PhotoWriter.h"
#include "platform/services/photo/RecipeJson.h"
#include "platform/services/photo/RecipeRender.h"

#include <QDir>

#include <algorithm>
#include <new>
#include <optional>

namespace lumeno::photos {

using ::dialogs::DialogManager;
// The kit's dialog outcome, not lumeno::events::DialogEvent.
using ::dialogs::events::DialogEvent;
using lumeno::dialogs::SaveDialog;
using platform::events::Event;
using platform::services::RecipeRender;

PhotoExport::PhotoExport(ContextObjects& context, platform::display::DisplayObject& view)
    : context_(context), view_(view) {}

PhotoExport::~PhotoExport() {
    stopWaitingForClick();
    if (saveDialog_)
        saveDialog_->removeEventListener(saveListener_);
}

bool PhotoExport::isEncoding() const {
    return rendering_ != nullptr;
}

void PhotoExport::showSaveDialog(double originalScale, platform::services::PhotoMetadata metadata) {
    const raster::BitmapPtr& photo = context_.model.currentBitmap();
    if (!photo || isEncoding())
        return;
    metadata_ = std::move(metadata);
    // A dialog cancelled earlier may still be known to the dialog manager; it is done with.
    if (saveDialog_)
        saveDialog_->removeEventListener(saveListener_);
    saveDialog_ = std::make_shared<SaveDialog>(static_cast<int>(photo->width() * originalScale),
                                               static_cast<int>(photo->height() * originalScale));
    saveDialog_->setFormat(data::PreferencesFile(context_.services.settingsFolder).load().saveFormat);
    saveListener_ = saveDialog_->addEventListener(DialogEvent::SAVE, [this](Event&) { startEncoding(); });
    DialogManager::showDialog(saveDialog_, true);
    prepareRender(saveDialog_->imageWidth(), saveDialog_->imageHeight());
}

namespace {

// The worker reads its own copy: the history's bitmaps may still change in place (the import's
// delayed sharpening) while it works. None when there is no memory for it.
raster::BitmapPtr copyOf(const raster::BitmapPtr& photo) {
    try {
        return photo->clone();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

void PhotoExport::prepareRender(int width, int height) {
    prepared_ = std::make_shared<PreparedRender>(copyOf(context_.model.currentBitmap()),
                                                 context_.model.currentRecipe(), width, height);
    run([prepared = prepared_] { prepared->render(); }, [] {});
}

void PhotoExport::run(std::function<void()> work, std::function<void()> finished) {
    context_.services.work->run(std::move(work), std::move(finished));
}

void PhotoExport::startEncoding() {
    platform::display::Stage* stage = view_.stage();
    if (isEncoding() || !stage || !context_.model.currentBitmap())
        return;
    // The fields are checked when they lose the focus, which a press on "Save" takes away; the
    // clamp only keeps a size the dialog never gives from reaching the resampler.
    const int width = std::clamp(saveDialog_->imageWidth(), 1, SaveDialog::maxWidth);
    const int height = std::clamp(saveDialog_->imageHeight(), 1, SaveDialog::maxHeight);
    rememberFormat(saveDialog_->format());
    saveDialog_->setProgress(0);
    // The pause lets the encoding notice reach the screen; the outcome waits for it.
    pauseOver_ = false;
    encodingTimer_ = std::make_unique<platform::motion::Timer>(stage->clock(), ENCODING_PAUSE_MS, 1);
    encodingTimer_->setCallback([this] {
        pauseOver_ = true;
        finishWhenBothDone();
    });
    encodingTimer_->start();
    startRendering(width, height);
}

namespace {

// The file image with the original's kept EXIF and, in a PNG, the recipe that made the photo
// without the user's file. A JPEG has no place for text that other programs read: a segment of
// our own would be read by nothing but us, would need splitting of its own once brush marks grow
// a recipe past the 64 KB a segment holds, and lumeno-batch would need a second reader; the PNG
// stays the file that carries the recipe.
QByteArray encodeSaved(const raster::BitmapData& photo, platform::services::PhotoFormat format,
                       const platform::services::PhotoMetadata& metadata,
                       const std::optional<recipe::Recipe>& recipe) {
    using platform::services::PhotoWriter;
    using platform::services::RecipeJson;
    PhotoWriter::Options options;
    options.format = format;
    options.exif = metadata.tiffFor(photo.width(), photo.height());
    if (recipe && format == platform::services::PhotoFormat::Png)
        options.texts.push_back(
            {RecipeJson::PNG_KEYWORD, RecipeJson::encode(*recipe, RecipeJson::Form::Shareable)});
    return PhotoWriter::encode(photo, options);
}

} // namespace

// Written only when it changes, so saving in the same format as before touches no file.
void PhotoExport::rememberFormat(platform::services::PhotoFormat format) {
    const data::PreferencesFile file(context_.services.settingsFolder);
    data::PreferencesFile::Preferences preferences = file.load();
    if (preferences.saveFormat == format)
        return;
    preferences.saveFormat = format;
    file.save(preferences);
}

void PhotoExport::startRendering(int width, int height) {
    const std::optional<QString> folder = photoFolder(context_.services);
    const QString identifier = utils::GUID::create(lib::utils::Devices::deviceFacts().capabilitySummary());
    const platform::services::PhotoFormat format = saveDialog_->format();
    const QString fileName = platform::services::PhotoFileName::fromIdentifier(identifier, format);
    const std::optional<recipe::Recipe>& recipe = context_.model.currentRecipe();
    // The dialog's render when it is of this save; a fresh one otherwise.
    std::shared_ptr<PreparedRender> prepared = std::move(prepared_);
    if (!prepared || !prepared->serves(width, height, recipe))
        prepared =
            std::make_shared<PreparedRender>(copyOf(context_.model.currentBitmap()), recipe, width, height);
    auto outcome = std::make_shared<Outcome>();
    outcome_ = outcome;
    rendering_ = std::make_shared<bool>(true);
    auto work = [outcome, prepared, recipe, folder, fileName, format, metadata = metadata_] {
        if (!folder)
            return;
        prepared->render();
        const RecipeRender::Result rendered = prepared->take();
        outcome->source = rendered.source;
        if (!rendered.bitmap)
            return;
        try {
            const QByteArray encoded = encodeSaved(*rendered.bitmap, format, metadata, recipe);
            outcome->written = !encoded.isEmpty() &&
                               platform::services::PhotoWriter::writeEncoded(encoded, *folder, fileName).ok;
        } catch (const std::bad_alloc&) {
            // No memory for the encoding: as unwritten as a full disk.
        }
    };
    std::weak_ptr<bool> alive = rendering_;
    auto finished = [this, alive] {
        if (const auto rendering = alive.lock()) {
            *rendering = false;
            finishWhenBothDone();
        }
    };
    run(std::move(work), std::move(finished));
}

void PhotoExport::finishWhenBothDone() {
    if (!pauseOver_ || !rendering_ || *rendering_)
        return;
    rendering_.reset();
    const Outcome outcome = *outcome_;
    outcome_.reset();
    closeSaveDialog();
    if (!outcome.written) {
        OkMessage::show(FAILED_MESSAGE, MESSAGE_WIDTH);
        return;
    }
    completeSave(outcome.source);
}

std::optional<QString> PhotoExport::photoFolder(const Services& services) {
    if (!services.photoFolder.isEmpty())
        return services.photoFolder;
    // Android's camera roll holds the camera's own pictures; the saved ones get a folder of
    // their own.
    if (utils::Devices::onAndroid())
        return QDir::toNativeSeparators(
            QDir(utils::Devices::homeFolder()).filePath(QString::fromLatin1(ANDROID_PHOTO_FOLDER)));
    return utils::Devices::cameraRoll();
}

void PhotoExport::closeSaveDialog() {
    // Whatever replaced the save dialog meanwhile stays open.
    if (DialogManager::isShowing() && DialogManager::dialog() == saveDialog_)
        DialogManager::removeDialogs();
    saveDialog_->removeEventListener(saveListener_);
    saveDialog_.reset();
}

void PhotoExport::completeSave(RecipeRender::Source source) {
    context_.tracker.pageView(SAVE_PAGE);
    switch (source) {
    case RecipeRender::Source::Best:
        OkMessage::show(SAVED_MESSAGE, MESSAGE_WIDTH);
        break;
    case RecipeRender::Source::OriginalMissing:
        OkMessage::show((std::string(SAVED_MESSAGE) + "\n" + ORIGINAL_MISSING_NOTE).c_str(),
                        NOTED_MESSAGE_WIDTH);
        break;
    case RecipeRender::Source::EditNotRedone:
        OkMessage::show((std::string(SAVED_MESSAGE) + "\n" + EDIT_NOT_REDONE_NOTE).c_str(),
                        NOTED_MESSAGE_WIDTH);
        break;
    }
    waitForNextClick();
    context_.model.countSave();
    events::SettingsEvent settings(events::SettingsEvent::SAVE);
    context_.bus.dispatchEvent(settings);
}

void PhotoExport::waitForNextClick() {
    platform::display::Stage* stage = view_.stage();
    if (!stage)
        return;
    clickTimer_ = std::make_unique<platform::motion::Timer>(stage->clock(), CLICK_WAIT_MS, 1);
    clickTimer_->setCallback([this] {
        platform::display::Stage* stage = view_.stage();
        if (!stage || clickSource_.lock())
            return;
        clickSource_ = stage->weak_from_this();
        clickListener_ =
            stage->addEventListener(platform::events::MouseEvent::CLICK, [this](Event&) { takeNextClick(); });
    });
    clickTimer_->start();
}

void PhotoExport::stopWaitingForClick() {
    if (auto source = clickSource_.lock())
        source->removeEventListener(clickListener_);
    clickSource_.reset();
}

void PhotoExport::takeNextClick() {
    stopWaitingForClick();
    model::MainModel& model = context_.model;
    if (model.saveCount < REVIEW_AFTER_SAVES || model.reviewPrompt)
        return;
    // Only in memory: the flag reaches the settings file with the next save.
    model.reviewPrompt = true;
    DialogManager::showDialog<dialogs::ReviewDialog>();
}

} // namespace lumeno::photos
