/*
 * Plays the game's frames through Web Audio, with the C++ class as a thin layer over JavaScript
 * functions that share one object on Module. Written chunks are copied out of the program's memory
 * and posted to a player, which counts the frames it uses up and reports the total back; the queue
 * length is frames written minus frames reported. Until the player is connected there is nowhere
 * to post, so writes are dropped uncounted and running() is false. running() has to be polled,
 * since it is also what notices a stop and empties the queue.
 */
#include "platform/audio/web_audio_output.hpp"

#include <emscripten.h>

#include "platform/audio/mixer.hpp"

// JavaScript inside: clang-format would split its === operators.
// clang-format off
// Opens the page's audio context and its player, leaving both on Module.tolvaroAudio. The
// player holds chunks of interleaved stereo, plays them in order (stepping through them at the
// game's rate over the context's, where the browser ignored the rate asked for), and says how
// many frames it has used up.
EM_JS(void, tolvaro_audio_open, (int rate), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    var context;
    try {
        context = new Context({sampleRate : rate, latencyHint : "interactive"});
    } catch (e) {
        // A browser that refuses the options gets a context at its own rate, and `step` makes up
        // the difference: 44100 / 48000 = 0.91875 game frames per output frame.
        try {
            context = new Context();
        } catch (e2) {
            // Module.tolvaroAudio stays unset here, which the other functions read as not running
            // and nothing queued.
            return;
        }
    }
    var audio = Module.tolvaroAudio = {
        audioContext : context, ready : false, worklet : false, written : 0, played : 0,
        post : null
    };
    var step = rate / context.sampleRate;
    // The player: the worklet's body (from its source text) and the script processor's alike.
    var makePlayer = function(step, report) {
        // This function is also turned into text and run inside the worklet, where the variables
        // around it do not exist. It may use only its parameters and its own locals.
        var chunks = [];
        // Fractional frame position within chunks[0].
        var at = 0;
        // Counted in the game's frames, not the context's, so that it can be subtracted from
        // `written`.
        var used = 0;
        var sinceReport = 0;
        return {
            take : function(message) {
                if (message !== "flush") {
                    chunks.push(message);
                    return;
                }
                // Frames thrown away count as used, or the queue would look full for good. Two
                // chunks of 1000 frames with `at` at 250.5 add 2000 - 250 = 1750, as the first 250
                // were counted while playing.
                var dropped = 0;
                for (var i = 0; i < chunks.length; ++i) dropped += chunks[i].length / 2;
                dropped -= Math.floor(at);
                chunks = [];
                at = 0;
                used += dropped;
                report(used);
            },
            fill : function(left, right) {
                for (var i = 0; i < left.length; ++i) {
                    // Subtracting the chunk's length instead of resetting to 0 carries the
                    // overshoot into the next chunk: 1000.4 in a chunk of 1000 frames goes on at
                    // 0.4. Lengths are in floats, two per frame.
                    while (chunks.length && Math.floor(at) * 2 >= chunks[0].length) {
                        at -= chunks[0].length / 2;
                        chunks.shift();
                    }
                    // When the queue runs dry the output is silence, and neither `at` nor `used`
                    // moves, so frames that never came are not counted as played.
                    if (!chunks.length) {
                        left[i] = right[i] = 0;
                        continue;
                    }
                    var frame = Math.floor(at);
                    left[i] = chunks[0][frame * 2];
                    right[i] = chunks[0][frame * 2 + 1];
                    var before = Math.floor(at);
                    at += step;
                    // Adds only whole frames passed. At a step of 0.91875 the first output frame
                    // adds 0 and the second adds 1.
                    used += Math.floor(at) - before;
                }
                sinceReport += left.length;
                // Limits how often a report is sent. Between reports the game sees a queue
                // slightly longer than it really is.
                if (sinceReport >= 512) {
                    sinceReport = 0;
                    report(used);
                }
            }
        };
    };
    var player = "(" + makePlayer.toString() + ")";
    function connect(node) {
        node.connect(context.destination);
        audio.node = node;
        // Set last, after the caller has filled in `post`, so a running output can always be
        // written to.
        audio.ready = true;
    }
    function scriptProcessor() {
        // This player runs on the page's own thread, so it can store its count directly instead of
        // sending a message.
        var body = makePlayer(step, function(used) { audio.played = used; });
        var node = context.createScriptProcessor(1024, 0, 2);
        node.onaudioprocess = function(event) {
            body.fill(event.outputBuffer.getChannelData(0), event.outputBuffer.getChannelData(1));
        };
        audio.post = function(message) { body.take(message); };
        connect(node);
    }
    if (!context.audioWorklet || typeof AudioWorkletNode != "function") {
        scriptProcessor();
        return;
    }
    var name = "tolvaro-output";
    var source = "registerProcessor(" + JSON.stringify(name) + ", class extends AudioWorkletProcessor {" +
                 "constructor(options) { super(); var port = this.port;" +
                 "this.body = " + player + "(options.processorOptions.step," +
                 " function(used) { port.postMessage(used); });" +
                 "port.onmessage = (event) => this.body.take(event.data); }" +
                 "process(inputs, outputs) { var out = outputs[0];" +
                 "this.body.fill(out[0], out[1] || out[0]); return true; } });";
    var url = URL.createObjectURL(new Blob([source], {type : "text/javascript"}));
    context.audioWorklet.addModule(url).then(function() {
        // The module loads asynchronously. Until this runs `ready` is false, and the game's voices
        // move on by frame time.
        var node = new AudioWorkletNode(context, name, {
            numberOfInputs : 0, numberOfOutputs : 1, outputChannelCount : [2],
            processorOptions : {step : step}
        });
        node.port.onmessage = function(event) { audio.played = event.data; };
        // Buffers in `transfer` are handed over rather than copied; a flush passes none.
        audio.post = function(message, transfer) { node.port.postMessage(message, transfer || []); };
        audio.worklet = true;
        connect(node);
    }).catch(function(reason) {
        // Also reached when creating or connecting the node above throws, not just when the module
        // fails to load.
        console.warn("audio: no worklet (" + reason + "), a script processor plays instead");
        scriptProcessor();
    });
});

EM_JS(int, tolvaro_audio_running, (), {
    var audio = Module.tolvaroAudio;
    return audio && audio.ready && audio.audioContext.state === "running" ? 1 : 0;
});

// Clamped at 0, and based on the last report received, so a flush shows only once the player has
// answered it.
EM_JS(int, tolvaro_audio_queued, (), {
    var audio = Module.tolvaroAudio;
    return audio ? Math.max(0, audio.written - audio.played) : 0;
});

EM_JS(void, tolvaro_audio_flush, (), {
    var audio = Module.tolvaroAudio;
    if (audio && audio.post) audio.post("flush");
});

// `stereo` is a byte address, and shifting it by 2 gives the index of a 4-byte float. slice()
// makes a copy, which is needed twice over: the caller reuses its buffer, and the chunk's own
// buffer is given away with the message.
EM_JS(void, tolvaro_audio_write, (const float* stereo, int frames), {
    var audio = Module.tolvaroAudio;
    if (!audio || !audio.post) return;
    var chunk = HEAPF32.slice(stereo >> 2, (stereo >> 2) + frames * 2);
    audio.written += frames;
    audio.post(chunk, [chunk.buffer]);
});
// clang-format on

namespace tolvaro {

WebAudioOutput::WebAudioOutput() {
    tolvaro_audio_open(Mixer::kSampleRate);
}

bool WebAudioOutput::running() {
    const bool now = tolvaro_audio_running() != 0;
    // Flushes once, on the change from running to stopped; later calls while stopped send nothing.
    if (wasRunning_ && !now) tolvaro_audio_flush();
    wasRunning_ = now;
    return now;
}

int WebAudioOutput::queuedFrames() {
    return tolvaro_audio_queued();
}

void WebAudioOutput::write(const float* stereo, int frames) {
    if (frames > 0) tolvaro_audio_write(stereo, frames);
}

}  // namespace tolvaro
