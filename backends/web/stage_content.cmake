# Lays out what the web build packs and serves (cmake -P):
#   STAGE/content     the content folder (scenes, art, animations, scores, key bindings)
#   STAGE/generated   the charts and the short sounds, packed with the page
#   SITE/songs        the long sounds (music, voices) as Ogg Opus, which the
#                     browser decodes: a tenth of their WAV size. The first
#                     scene's are fetched before the game starts, the rest
#                     after its first picture (songs.json says which).
# Sounds longer than SONG_BYTES are songs.
# Arguments: CONTENT GENERATED STAGE SITE SONG_BYTES OPUSENC BITRATE (kbit/s).
foreach(v CONTENT GENERATED STAGE SITE SONG_BYTES OPUSENC BITRATE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "stage_content.cmake needs -D${v}=...")
  endif()
endforeach()
if(NOT EXISTS ${GENERATED}/charts OR NOT EXISTS ${GENERATED}/sounds)
  message(FATAL_ERROR "${GENERATED}: no generated sounds and charts here; build a host preset's quorest_generated_content first")
endif()
file(REMOVE_RECURSE ${STAGE} ${SITE}/songs)
file(MAKE_DIRECTORY ${STAGE}/generated/sounds ${SITE}/songs)
file(COPY ${CONTENT}/ DESTINATION ${STAGE}/content)
file(COPY ${GENERATED}/charts DESTINATION ${STAGE}/generated)

# The scenes in build order: songs are fetched in the order the scenes first
# name them, and the first scene's are needed before the game starts.
file(READ ${CONTENT}/build.json build)
string(JSON scene_count LENGTH "${build}" scenes)
math(EXPR last_scene "${scene_count} - 1")
foreach(i RANGE ${last_scene})
  string(JSON scene_file GET "${build}" scenes ${i} file)
  file(READ ${CONTENT}/${scene_file} text)
  set(scene_text_${i} "${text}")
endforeach()

file(GLOB sounds ${GENERATED}/sounds/*.wav)
list(SORT sounds)
set(entries "")
foreach(f ${sounds})
  file(SIZE ${f} size)
  get_filename_component(name ${f} NAME)
  get_filename_component(stem ${f} NAME_WE)
  if(size GREATER ${SONG_BYTES})
    execute_process(COMMAND ${OPUSENC} --quiet --bitrate ${BITRATE} ${f} ${SITE}/songs/${stem}.opus
                    RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${OPUSENC} could not encode ${f}")
    endif()
    set(rank ${scene_count})
    foreach(i RANGE ${last_scene})
      string(FIND "${scene_text_${i}}" "${name}" at)
      if(NOT at EQUAL -1)
        set(rank ${i})
        break()
      endif()
    endforeach()
    if(rank EQUAL 0)
      set(early true)
    else()
      set(early false)
    endif()
    list(APPEND entries_${rank} "{\"file\": \"sounds/${name}\", \"src\": \"songs/${stem}.opus\", \"early\": ${early}}")
  else()
    file(COPY ${f} DESTINATION ${STAGE}/generated/sounds)
  endif()
endforeach()
foreach(i RANGE ${scene_count})
  list(APPEND entries ${entries_${i}})
endforeach()
list(JOIN entries ",\n  " body)
file(WRITE ${SITE}/songs/songs.json "[\n  ${body}\n]\n")
