// Reads a board file with the runtime's own BinaryFormatter: one List<string> and two
// List<float>, back to back. Prints what it found in an exact, formatting-free form:
//   strings N / N lines of UTF-8 bytes in hex / floats N / N lines of IEEE bits in hex (twice)
//   rest R   (bytes left after the three streams)
// Exit code 2 with a message on stderr if a stream is missing or of another type.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class NrbfRead {
    static string Hex(byte[] bytes) {
        var sb = new StringBuilder();
        foreach (byte b in bytes) sb.Append(b.ToString("x2"));
        return sb.ToString();
    }

    static int Main(string[] args) {
        if (args.Length != 1) {
            Console.Error.WriteLine("usage: NrbfRead FILE");
            return 2;
        }
        var output = new StringBuilder();
        try {
            using (var stream = File.OpenRead(args[0])) {
                var formatter = new BinaryFormatter();
                var tags = formatter.Deserialize(stream) as List<string>;
                if (tags == null) throw new InvalidDataException("first stream is not a List<string>");
                output.Append("strings " + tags.Count + "\n");
                foreach (string tag in tags) output.Append(Hex(new UTF8Encoding(false, true).GetBytes(tag)) + "\n");
                for (int i = 0; i < 2; ++i) {
                    var floats = formatter.Deserialize(stream) as List<float>;
                    if (floats == null) throw new InvalidDataException("stream " + (i + 2) + " is not a List<float>");
                    output.Append("floats " + floats.Count + "\n");
                    foreach (float f in floats)
                        output.Append(BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8") + "\n");
                }
                output.Append("rest " + (stream.Length - stream.Position) + "\n");
            }
        } catch (Exception e) {
            Console.Error.WriteLine("NrbfRead: " + e.GetType().Name + ": " + e.Message);
            return 2;
        }
        Console.Out.Write(output.ToString());
        return 0;
    }
}
