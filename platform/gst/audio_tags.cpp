// Tags and format of audio files through TagLib. Tags are written into a copy of the file beside
// it that then takes the file's place, so that a failure half-way leaves the file as it was.
#include "platform/gst/audio_tags.h"

#include <audioproperties.h>
#include <fileref.h>
#include <id3v1genres.h>
#include <tag.h>
#include <unistd.h>

#include <filesystem>

namespace wagora::platform::gst {

namespace {

std::string Utf8(const TagLib::String& text) {
  return text.to8Bit(true);
}

TagLib::String FromUtf8(const std::string& text) {
  return TagLib::String(text, TagLib::String::UTF8);
}

}  // namespace

bool ReadAudioTags(const std::string& path, AudioTags& tags, AudioFormat& format) {
  TagLib::FileRef file(path.c_str());
  if (file.isNull()) return false;
  if (const TagLib::Tag* tag = file.tag()) {
    tags.title = Utf8(tag->title());
    tags.artist = Utf8(tag->artist());
    tags.album = Utf8(tag->album());
    tags.comment = Utf8(tag->comment());
    tags.year = tag->year() ? std::to_string(tag->year()) : std::string();
    const int genre = tag->genre().isEmpty() ? 255 : TagLib::ID3v1::genreIndex(tag->genre());
    tags.genre = genre == 255 ? -1 : genre;
  }
  if (const TagLib::AudioProperties* properties = file.audioProperties()) {
    format.sampleRate = properties->sampleRate();
    format.bitRate = properties->bitrate();
    format.channels = properties->channels();
    format.lengthSeconds = properties->lengthInSeconds();
  }
  return true;
}

bool WriteAudioTags(const std::string& path, const AudioTags& tags, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::path original(path);
  // The copy keeps the file's extension, by which TagLib knows its format.
  const fs::path copy = original.parent_path() / (".wagoto-tags-" + std::to_string(getpid()) + "-" +
                                                  original.filename().string());
  if (!fs::copy_file(original, copy, fs::copy_options::overwrite_existing, failed)) {
    error = failed.message();
    return false;
  }
  bool saved = false;
  {
    TagLib::FileRef file(copy.c_str());
    if (!file.isNull() && file.tag()) {
      TagLib::Tag* tag = file.tag();
      tag->setTitle(FromUtf8(tags.title));
      tag->setArtist(FromUtf8(tags.artist));
      tag->setAlbum(FromUtf8(tags.album));
      tag->setComment(FromUtf8(tags.comment));
      tag->setYear(static_cast<unsigned>(std::strtoul(tags.year.c_str(), nullptr, 10)));
      tag->setGenre(tags.genre >= 0 ? TagLib::ID3v1::genre(tags.genre) : TagLib::String());
      saved = file.save();
    }
  }
  if (saved) fs::rename(copy, original, failed);
  if (!saved || failed) {
    error = saved ? failed.message() : "the file's tags cannot be written";
    fs::remove(copy, failed);
    return false;
  }
  return true;
}

}  // namespace wagora::platform::gst
